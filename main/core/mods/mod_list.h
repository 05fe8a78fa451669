#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The mod list: every mod folder in the game's Mods folder, the switched-on ones first in Mods.ini order.
namespace kelvane {

struct Mod {
    std::string name; // as spelled on disk, or as in Mods.ini when the folder is gone
    bool enabled = false;
    bool missing = false; // switched on, but no folder of that name
    friend bool operator==(const Mod&, const Mod&) = default;
};

void PrintTo(const Mod& mod, std::ostream* out);

// The names of the folder's visible subfolders (no links), in the localized order that ignores case.
std::vector<std::string> subfolders(const std::filesystem::path& folder);

std::vector<Mod> modList(const std::filesystem::path& game);

// The complaint about switched-on mods whose folder is gone, or nothing.
std::optional<std::string> missingText(const std::vector<Mod>& mods);

// "A", "A and B", "A, B and C".
std::string joinedAsList(const std::vector<std::string>& items);

} // namespace kelvane
