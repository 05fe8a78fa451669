/*
 * Maps a mode's name on the command line to the functions that check its words and run it. runMode
 * walks the constant table and calls a row's run only after that row's rule has accepted the
 * words, which the runs rely on when they index them. A new mode needs a row here, with both
 * functions declared in an included header.
 */
#include "modes/mode_table.h"

#include "modes/engine_modes.h"
#include "modes/game_modes.h"
#include "modes/maintenance_modes.h"
#include "modes/mod_set_modes.h"
#include "modes/mods_modes.h"
#include "modes/release_modes.h"
#include "modes/update_modes.h"

namespace kelvane::modes {

namespace {

// Order matters only in that each row's word rule is checked before its mode runs.
constexpr Mode modes[] = {
    { "--verify-update", verifyUpdateAccepts, verifyUpdate },
    { "--pick-release", pickReleaseAccepts, pickRelease },
    { "--remove-game", removeGameAccepts, removeGame },
    { "--mods-ini", modsIniAccepts, modsIni },
    { "--mods-notice", modsNoticeAccepts, modsNotice },
    { "--slot-mods", slotModsAccepts, slotModsMode },
    { "--mods-check", modsCheckAccepts, modsCheck },
    { "--start-maps", startMapsAccepts, startMaps },
    { "--pad-reset", padResetAccepts, padReset },
    { "--fix-mod", fixModAccepts, fixModMode },
    { "--use-slot-mods", useSlotModsAccepts, useSlotMods },
    { "--mod-set", modSetAccepts, modSet },
    { "--mod-sets", modSetsAccepts, modSetsMode },
    { "--last-good-mods", lastGoodModsAccepts, lastGoodModsMode },
    { "--engine-error", engineErrorAccepts, engineError },
    { "--game-title", gameTitleAccepts, gameTitle },
    { "--runtime-path", runtimePathAccepts, runtimePath },
};

} // namespace

// The span views a constant with static storage, so callers may keep it.
std::span<const Mode> modeTable() { return modes; }

std::optional<int> runMode(std::string_view name, Words words)
{
    for (const Mode& mode : modes) {
        // A matching name with unsuitable words does not end the search, so "--pad-reset" without
        // a word gives nothing, just as an unknown name does.
        if (mode.name == name && mode.accepts(words))
            return mode.run(words);
    }
    return std::nullopt;
}

} // namespace kelvane::modes
