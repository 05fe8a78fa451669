#pragma once

#include "core/text/failure.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

// A mod unpacked one level too deep: Mods/Hats/Hats/Textures where Mods/Hats/Textures belongs.
namespace kelvane {

struct ModFolderEntry;

// The folder of a mod whose contents belong one level up, by the misplaced-files rule: the only direct
// folder whose name is not a game folder name and that has files below it, when it holds at least one
// game folder itself. Nothing when the mod has no such single folder.
std::optional<std::string> innerFolder(
    const std::vector<ModFolderEntry>& entries, const std::set<std::string>& gameFolderNames);

// Moves everything in the inner folder of Mods/<mod> up into the mod, one rename per entry that never
// replaces anything, then removes the emptied inner folder. Before anything moves, an entry whose name
// (ignoring case) is already taken in the mod stops the fix and is named; entries moved before a later
// failure stay moved. A name that does not stay in the Mods folder (empty, ".", "..", holding a "/") and a
// mod folder that is a link are refused before anything is touched. A failure's path is the item that
// could not be moved, or the one in its way.
std::optional<Failure> fixMod(const std::filesystem::path& game, const std::string& mod);

} // namespace kelvane
