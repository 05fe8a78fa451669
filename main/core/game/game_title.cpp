/*
 * Chooses the title by the code at the start of the edition string, and builds the credits
 * sentence around that same title.
 */
#include "core/game/game_title.h"

#include <string_view>

namespace kelvane {

std::string gameTitle(const std::optional<std::string>& edition)
{
    if (!edition)
        return "Tamsin Vale";
    std::string_view code = *edition;
    // "UK 1.1: disc" is compared as "UK 1.1"; without ": " find gives npos and the whole string
    // stays.
    code = code.substr(0, code.find(": "));
    if (code == "US 1.53" || code == "City re-release" || code == "Modded re-release")
        return "Tamsin Vale and the Sunken Crown";
    if (code == "UK 1.1" || code == "RU EA")
        return "Tamsin Vale and the Hollow Crown";
    return "Tamsin Vale";
}

std::string credits(const std::optional<std::string>& edition, const std::filesystem::path& game)
{
    return "Kelvane runs " + gameTitle(edition) + " (PC, 2001) from your own copy of the game. "
        + "No game files are included. Game data: " + game.string();
}

} // namespace kelvane
