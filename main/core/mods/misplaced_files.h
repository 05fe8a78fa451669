#pragma once

#include "core/mods/mod_list.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// Mods unpacked one level too deep: files in folders whose names are not among the game's own folders.
namespace kelvane {

struct ModsScan;
struct ModFolder;

struct MisplacedMod {
    const ModFolder* folder; // inside the scan it was found in
    std::size_t files = 0; // at least 1
};

// Every switched-on, present mod of the scan that has such files, in list order.
std::vector<MisplacedMod> misplacedMods(const ModsScan& scan);
// The notice line for one of them.
std::string misplacedLine(const MisplacedMod& misplaced);

// One line per switched-on, present mod that has such files, in list order.
std::vector<std::string> misplacedLines(const std::filesystem::path& game, const std::vector<Mod>& mods);
std::vector<std::string> misplacedLines(const ModsScan& scan);

} // namespace kelvane
