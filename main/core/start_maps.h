#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Start maps: the maps that switched-on mods add, offered as places to start the game.
namespace kelvane {

struct ModsScan;

struct StartMap {
    std::string mod; // the mod folder's name
    std::string map; // the map file's name without extension, as passed to the runtime
    friend bool operator==(const StartMap&, const StartMap&) = default;
};

void PrintTo(const StartMap& value, std::ostream* out);

inline constexpr const char* startMapTitle = "Start map";
inline constexpr const char* startMapGame = "Game (normal start)";

// Lower-case extension with its dot (".unr") to the game folder its files belong in ("Maps").
using FileTypeTable = std::map<std::string, std::string>;

// The table from the ISO Latin-1 text of a game's Default.ini: ".int" to "System", then the
// [Core.System] search paths of the form ../<Folder>/*.<ext>.
FileTypeTable parseFileTypeTable(std::string_view latin1);

// The table of the game's System/Default.ini (or System/0/Default.ini); nothing when there is none.
std::optional<FileTypeTable> fileTypeTable(const std::filesystem::path& game);

// The first entry of the folder, in listing order, named like name ignoring case, that is (or is not) a
// folder.
std::optional<std::filesystem::path> child(
    const std::filesystem::path& folder, std::string_view name, bool isDirectory);

// Sorted by map name in upper case.
std::vector<StartMap> addedMaps(const std::filesystem::path& game);
std::vector<StartMap> addedMaps(const ModsScan& scan);

std::vector<std::string> startMapLabels(const std::vector<StartMap>& maps);

// The choice while some entry still offers exactly that map, else nothing.
std::optional<std::string> keptStartMap(const std::optional<std::string>& choice, const std::vector<StartMap>& maps);

} // namespace kelvane
