#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Lower in the list wins: where two switched-on mods provide a file at the same path, the engine loads the
// one from the mod that comes later in Mods.ini.
namespace kelvane {

struct ModsScan;

struct ModOverride {
    std::string mod;
    std::size_t files = 0; // files of the mod that a mod lower in the list also provides
    std::vector<std::string> winners; // the mods whose copies are loaded instead, in list order
    friend bool operator==(const ModOverride&, const ModOverride&) = default;
};

// One entry per switched-on mod that loses at least one file, in list order. Paths compare ignoring case;
// each file is won by the lowest mod in the list that provides it.
std::vector<ModOverride> modOverrides(const ModsScan& scan);

} // namespace kelvane
