#include "modes/mode_table.h"

#include "modes/game_modes.h"
#include "modes/update_modes.h"

namespace kelvane::modes {

namespace {

// Order matters only in that each row's word rule is checked before its mode runs.
constexpr Mode modes[] = {
    { "--verify-update", verifyUpdateAccepts, verifyUpdate },
    // pick-release
    // remove-game
    // mods-ini
    // mods-notice
    // slot-mods
    // mods-check
    // start-maps
    // pad-reset
    // engine-error
    { "--game-title", gameTitleAccepts, gameTitle },
    { "--runtime-path", runtimePathAccepts, runtimePath },
};

} // namespace

std::span<const Mode> modeTable() { return modes; }

std::optional<int> runMode(std::string_view name, Words words)
{
    for (const Mode& mode : modes) {
        if (mode.name == name && mode.accepts(words))
            return mode.run(words);
    }
    return std::nullopt;
}

} // namespace kelvane::modes
