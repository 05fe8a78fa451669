#pragma once

#include "core/mod_list.h"

#include <filesystem>
#include <string>
#include <vector>

// Mods unpacked one level too deep: files in folders whose names are not among the game's own folders.
namespace kelvane {

struct ModsScan;

// One line per switched-on, present mod that has such files, in list order.
std::vector<std::string> misplacedLines(const std::filesystem::path& game, const std::vector<Mod>& mods);
std::vector<std::string> misplacedLines(const ModsScan& scan);

} // namespace kelvane
