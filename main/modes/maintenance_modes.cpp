/*
 * Removes a game, or counts or removes its rebound pad lines, and prints the outcome. The runs
 * index their words unchecked, so the matching word rule has to hold first.
 */
#include "modes/maintenance_modes.h"

#include "core/game/game_removal.h"
#include "core/game/settings_reset.h"
#include "modes/output.h"

#include <string>

namespace kelvane::modes {

bool removeGameAccepts(Words words)
{
    if (words.size() != 2 && words.size() != 3)
        return false;
    // The run compares this word only with "all", so a misspelt word let through here would
    // quietly count as "keep".
    if (words[1] != "keep" && words[1] != "all")
        return false;
    return words.size() == 2 || words[2] == "fail-after-marker";
}

int removeGame(Words words)
{
    // Stays empty without the third word; with it, the step reports a failure, so that path can be
    // tried without a real fault.
    RemovalStep afterMarker;
    if (words.size() == 3)
        afterMarker = [] { return std::optional<Failure>(Failure { "Simulated()" }); };
    if (auto failure = kelvane::removeGame(words[0], words[1] == "all", deletePermanently, afterMarker)) {
        printLine("FAIL " + failure->text);
        return failureStatus;
    }
    printLine("OK");
    return resultStatus;
}

bool padResetAccepts(Words words) { return words.size() == 1 || (words.size() == 2 && words[1] == "reset"); }

int padReset(Words words)
{
    printLine(std::to_string(padRebound(words[0], words.size() == 2 ? PadLines::remove : PadLines::count)));
    return resultStatus;
}

} // namespace kelvane::modes
