#pragma once

#include "core/mods/mod_list.h"
#include "core/mods/mod_overrides.h"
#include "core/mods/start_maps.h"
#include "core/text/window_text.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Everything the mods card shows besides the list itself, from one scan of the switched-on mods.
namespace kelvane {

// One line of the mods notice, with the mod fixMod repairs for it when it can repair one.
struct NoticeLine {
    std::string text;
    std::optional<std::string> fix;
    Sentence sentence = {}; // the text in parts, for the window to translate
    friend bool operator==(const NoticeLine& first, const NoticeLine& second)
    {
        return first.text == second.text && first.fix == second.fix;
    }
};

// What the window recomputes after every load, switch, move and game run, from one walk of each tree.
struct ModsRefresh {
    std::vector<Mod> mods; // modList of the game, or the list given
    std::vector<NoticeLine> misplaced; // misplacedLines of the game and that list
    std::vector<ModOverride> overrides; // modOverrides of the scan
    std::vector<StartMap> startMaps; // addedMaps of the scan
};

ModsRefresh refreshMods(const std::filesystem::path& game);
ModsRefresh refreshMods(const std::filesystem::path& game, std::vector<Mod> mods);

} // namespace kelvane
