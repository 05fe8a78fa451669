/*
 * Prints the game's title, for an edition if one is given, or the path of its runtime folder.
 */
#include "modes/game_modes.h"

#include "core/game/game_title.h"
#include "core/game/locations.h"
#include "modes/output.h"

namespace kelvane::modes {

bool gameTitleAccepts(Words words) { return words.size() <= 1; }

int gameTitle(Words words)
{
    printLine(kelvane::gameTitle(words.empty() ? std::nullopt : std::optional<std::string>(words[0])));
    return resultStatus;
}

bool runtimePathAccepts(Words words) { return words.empty(); }

int runtimePath(Words)
{
    std::string path = runtimeURL().string();
    // Trailing slashes are dropped, so "/a/b//" prints as "/a/b"; the size check keeps a lone "/"
    // from becoming an empty line.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    printLine(path);
    return resultStatus;
}

} // namespace kelvane::modes
