#pragma once

#include "core/game/file_types.h"
#include "core/mods/mod_list.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// One walk of every switched-on mod's folder yields all that the misplaced-file lines, the start maps and
// the override counts need, so a refresh of the window reads each tree once.
namespace kelvane {

struct ModFolderEntry {
    std::string name;
    bool isDirectory = false; // a real folder, never a link
    bool isRegularFile = false; // a real file, never a link
    std::size_t filesBelow = 0; // folders: regular files at any depth whose own name does not begin with "."
    // Folders named maps (ignoring case): the regular files lying directly in it, not beginning with ".".
    std::vector<std::string> filesInside;
    std::vector<std::string> foldersInside; // folders: the real folders lying directly in it
};

struct ModFile {
    std::uint32_t folder = 0; // its index in ModFiles::folders
    std::uint32_t offset = 0; // its name in ModFiles::names
    std::uint32_t size = 0;
};

// The files counted in filesBelow, case-folded (caseFolded) so that two mods' paths compare the way the
// engine looks files up. A folder's path is kept once for all its files and the names lie back to back,
// which keeps the scan of a hundred thousand files fast.
struct ModFiles {
    std::vector<std::string> folders; // relative to the mod folder: "system", "system/sub"
    std::string names;
    std::vector<ModFile> files;
    std::string_view name(const ModFile& file) const { return std::string_view(names).substr(file.offset, file.size); }
};

struct ModFolder {
    Mod mod;
    std::vector<ModFolderEntry> entries; // the folder's direct entries, hidden ones included
    ModFiles files;
};

struct ModsScan {
    std::set<std::string> gameFolderNames; // lower-cased, without mods, kelvanedata and kelvane
    std::optional<FileTypeTable> fileTypes; // nothing when the game has no Default.ini
    std::set<std::string> gameMaps; // lower-cased names of the files in the game's own maps folders
    std::vector<ModFolder> folders; // every switched-on mod in list order, missing ones included
};

ModsScan scanMods(const std::filesystem::path& game, const std::vector<Mod>& mods);

// The game's own folder names as the misplaced-files rule knows them: its visible subfolders, lower-cased,
// without mods, kelvanedata and kelvane.
std::set<std::string> gameFolderNames(const std::filesystem::path& game);

// The direct entries of a mod folder as the scan sees them, with the files below them added to files when
// it is given. A folder that is a link, or cannot be listed, has no entries.
std::vector<ModFolderEntry> modFolderEntries(const std::filesystem::path& folder, ModFiles* files = nullptr);

} // namespace kelvane
