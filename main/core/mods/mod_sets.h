#pragma once

#include "core/mods/mod_list.h"
#include "core/text/failure.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Sets of mods to switch on in one step: a save slot's, the last set that played, and sets the player
// saved under a name of their own.
namespace kelvane {

// The mod list with exactly names switched on, in their order, each matched to its folder in Mods
// ignoring case and spelled as on disk, and every other folder switched off. Names with no folder are
// left out and listed in missing, in the order given; a name given twice counts once.
struct RestoredMods {
    std::vector<Mod> mods;
    std::vector<std::string> missing;
};
RestoredMods restoredMods(const std::filesystem::path& game, const std::vector<std::string>& names);

// The names of the switched-on mods, in order.
std::vector<std::string> enabledModNames(const std::vector<Mod>& mods);

// Whether two sets name the same mods in the same order, ignoring case as the engine does.
bool sameMods(const std::vector<std::string>& first, const std::vector<std::string>& second);

// The sentence about the mods a set needs that Mods has no folder for: "<whose> needs mods that are not
// in the Mods folder: Hats, Boots." for a set that is not used without them ("Slot 2"), and the one for a
// saved set used without them.
std::string neededModsText(std::string_view whose, const std::vector<std::string>& missing);
std::string usedWithoutText(std::string_view set, const std::vector<std::string>& missing);

// Saved sets live in KelvaneData/ModSets, one file per set in the Mods.ini format, the set's name kept
// inside it; the file's name is the set's, escaped, so no name can leave the folder or hide a file.
struct ModSet {
    std::string name;
    std::vector<std::string> mods;
    std::filesystem::path file;
};

std::filesystem::path modSetsURL(const std::filesystem::path& game);

// Every saved set, sorted by name as the mod list sorts names. Files that are not sets are passed over.
std::vector<ModSet> modSets(const std::filesystem::path& game);

// The saved set of that name, ignoring case as every name of the launcher is compared.
std::optional<ModSet> findModSet(const std::filesystem::path& game, std::string_view name);

// Saves mods as the set name, replacing a set of that name (ignoring case) and taking the new spelling.
// An empty name and one that is not UTF-8 are refused.
std::optional<Failure> saveModSet(
    const std::filesystem::path& game, const std::string& name, const std::vector<std::string>& mods);

// Deletes the saved set of that name for good (the window moves its file to the Trash instead).
std::optional<Failure> deleteModSet(const std::filesystem::path& game, std::string_view name);

// The sentence for a set that is not there, in parts and in English.
Sentence noSet(std::string_view name);
std::string noSetText(std::string_view name);

} // namespace kelvane
