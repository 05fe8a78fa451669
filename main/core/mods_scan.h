#pragma once

#include "core/mod_list.h"
#include "core/start_maps.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

// One walk of every switched-on mod's folder yields all that the misplaced-file lines and the start maps
// need, so a refresh of the window reads each tree once.
namespace kelvane {

struct ModFolderEntry {
    std::string name;
    bool isDirectory = false; // a real folder, never a link
    bool isRegularFile = false; // a real file, never a link
    std::size_t filesBelow = 0; // folders: regular files at any depth whose own name does not begin with "."
    // Folders named maps (ignoring case): the regular files lying directly in it, not beginning with ".".
    std::vector<std::string> filesInside;
};

struct ModFolder {
    Mod mod;
    std::vector<ModFolderEntry> entries; // the folder's direct entries, hidden ones included
};

struct ModsScan {
    std::set<std::string> gameFolderNames; // lower-cased, without mods, kelvanedata and kelvane
    std::optional<FileTypeTable> fileTypes; // nothing when the game has no Default.ini
    std::set<std::string> gameMaps; // lower-cased names of the files in the game's own maps folders
    std::vector<ModFolder> folders; // every switched-on mod in list order, missing ones included
};

ModsScan scanMods(const std::filesystem::path& game, const std::vector<Mod>& mods);

// What the window recomputes after every load, switch, move and game run, from one walk of each tree.
struct ModsRefresh {
    std::vector<Mod> mods; // modList of the game
    std::vector<std::string> misplaced; // misplacedLines of the game and that list
    std::vector<StartMap> startMaps; // addedMaps of the game
};

ModsRefresh refreshMods(const std::filesystem::path& game);

} // namespace kelvane
