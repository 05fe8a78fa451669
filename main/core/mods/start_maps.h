#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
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

// Sorted by map name in upper case.
std::vector<StartMap> addedMaps(const std::filesystem::path& game);
std::vector<StartMap> addedMaps(const ModsScan& scan);

std::vector<std::string> startMapLabels(const std::vector<StartMap>& maps);

// The choice while some entry still offers exactly that map, else nothing.
std::optional<std::string> keptStartMap(const std::optional<std::string>& choice, const std::vector<StartMap>& maps);

} // namespace kelvane
