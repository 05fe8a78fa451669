#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Byte-level text helpers shared by every reader of outside files.
namespace kelvane {

// Strict UTF-8: overlong forms, surrogates, code points past U+10FFFF and cut sequences are invalid.
bool isValidUtf8(std::string_view bytes);

// Strict standard base64 (padding required, no line breaks or other characters tolerated).
std::optional<std::string> decodeBase64(std::string_view text);
std::string encodeBase64(std::string_view bytes);

// Splits at every line feed; the piece after the last line feed is kept, so "a\n" gives "a" and "".
std::vector<std::string> splitAtLineFeeds(std::string_view text);

// Case-insensitive equality by full Unicode case folding, so names compare the way a reader sees them.
// Both sides are UTF-8; invalid sequences count as U+FFFD.
bool equalIgnoringCase(std::string_view utf8, std::string_view otherUtf8);

// Lower case by the root locale's rules (no language-specific exceptions).
std::string lowerCased(std::string_view utf8);

// ISO Latin-1 bytes as UTF-8; every byte is one character, so this never fails.
std::string latin1ToUtf8(std::string_view bytes);

} // namespace kelvane
