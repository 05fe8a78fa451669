#pragma once

#include "core/text/failure.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The seal that stands in for a code signature: Contents/_CodeSignature/CodeResources, an XML property
// list whose "files2" dictionary maps every regular file and link under Contents (by its path relative to
// Contents, "/"-separated) to {"hash2": SHA-256 as data} or {"symlink": target}.
namespace kelvane {

struct SealEntry {
    enum class Kind { File, Link };
    Kind kind = Kind::File;
    std::string value; // the 32 digest bytes of a file, or the target of a link
    bool operator==(const SealEntry&) const = default;
};

using Seal = std::map<std::string, SealEntry>;

// Where the seal sits, relative to the bundle's Contents. It is the one file the seal leaves out.
inline constexpr const char* sealPath = "_CodeSignature/CodeResources";

// Nothing for bytes that are not a property list holding a well-formed "files2" dictionary.
std::optional<Seal> parseSeal(std::string_view bytes);
std::string sealText(const Seal& seal);

// What the seal of the bundle's Contents is now. Nothing when something there cannot be sealed: an
// unreadable file, anything but a folder, regular file or link, or a name a property list cannot carry.
std::optional<Seal> currentSeal(const std::filesystem::path& bundle);

// Whether the bundle's seal lists exactly the files and links under its Contents, with their digests
// and targets. A missing or malformed seal is a broken one.
bool sealIsIntact(const std::filesystem::path& bundle);

// Seals the bundle as it is now. Nothing on success.
std::optional<Failure> writeSeal(const std::filesystem::path& bundle);

} // namespace kelvane
