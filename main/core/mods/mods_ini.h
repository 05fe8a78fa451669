#pragma once

#include "core/text/failure.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Mods.ini: which mods are switched on, in order, kept as the [Mods] section of a small ini text that may
// hold anything else besides. The text operations are pure; saveEnabledMods reads and writes the file.
namespace kelvane {

// A Mods.ini is a few kilobytes (a thousand mods are some tens of them), a thousand times below this. A
// larger file is not one the launcher keeps: it reads as having no switched-on mods, like one that is not
// UTF-8, and is never rewritten.
inline constexpr std::size_t modsIniLimit = 16 * 1024 * 1024;

// "KelvaneData/Mods.ini" inside the given game folder (the installed game's is modsIniURL()).
std::filesystem::path modsIniURL(const std::filesystem::path& game);

// The switched-on mod names in file order, each name once (ignoring case, the first spelling kept).
std::vector<std::string> enabledMods(std::string_view ini);

// The text with the first [Mods] section's entries replaced by one entry per writable name, in order;
// everything else is kept.
std::string withEnabledMods(std::string_view ini, const std::vector<std::string>& names);

// Writes the game's Mods.ini (making its folder) with withEnabledMods of its text and the names. A
// Mods.ini that is there but cannot be read whole as UTF-8 text is left as it is, since rewriting it from
// empty text would lose every other section and comment in it. Nothing on success, else the failure
// with the reason (such as "Mods.ini is not UTF-8 text" or the system's own).
std::optional<Failure> saveEnabledMods(const std::filesystem::path& game, const std::vector<std::string>& names);

// Whether a name survives being written as an entry and read back as the same name: valid UTF-8, not
// empty, no ";" or line break in it, no space or tab at either end. withEnabledMods leaves any other name
// out, because writing it would cut it short, split the line (a name can then add sections or entries of
// its own) or make the whole file unreadable.
bool isWritableModName(std::string_view name);

} // namespace kelvane
