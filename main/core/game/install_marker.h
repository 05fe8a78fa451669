#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The setup tool's install marker in the game folder. The launcher only reads it.
namespace kelvane {

inline constexpr const char* installedMarkerName = ".kv1-installed";
inline constexpr const char* installingMarkerName = ".kv1-installing";

// Whether anything (a file, a folder, even an unreadable one) exists at the marker's path.
bool isInstalled(const std::filesystem::path& game);
bool isInstalled();

// The value of the marker's first "edition=" line, unchanged; nothing when the marker cannot be read as
// UTF-8 text or holds no such line.
std::optional<std::string> installedEdition(const std::filesystem::path& game);
std::optional<std::string> installedEdition();

} // namespace kelvane
