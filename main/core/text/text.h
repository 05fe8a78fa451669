#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Byte-level text helpers shared by every reader of outside files.
namespace kelvane {

// Strict UTF-8: overlong forms, surrogates, code points past U+10FFFF and cut sequences are invalid.
bool isValidUtf8(std::string_view bytes);

// The text with every ill-formed piece (each maximal invalid subpart, as Unicode recommends) replaced by
// U+FFFD; valid UTF-8 comes back unchanged.
std::string replacingInvalidUtf8(std::string_view bytes);

// Strict standard base64 (padding required, no line breaks or other characters tolerated).
std::optional<std::string> decodeBase64(std::string_view text);
std::string encodeBase64(std::string_view bytes);

// A fresh version-4 UUID in its standard upper-case form.
std::string randomUuid();

} // namespace kelvane
