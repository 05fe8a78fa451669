#pragma once

#include "temporary_folder.h"

#include <filesystem>

namespace kelvane::testing {

// A game folder as the setup tool leaves it, in root/game: both markers (the one of a run still under
// way is a folder), the user's three folders each spelled in another letter case, the game's own files,
// a hidden file, and a link "Elsewhere" to a folder of the user's outside the game, root/outside, which
// holds letter.txt ("mine").
struct GameFolder {
    TemporaryFolder root;
    std::filesystem::path game = root / "game";
    std::filesystem::path outside = root / "outside";

    GameFolder() { write(root); }

    static void write(const TemporaryFolder& root)
    {
        root.write("game/.kv1-installed", "edition=US 1.53\n");
        root.write("game/.kv1-installing/partial", "x");
        root.write("game/Save/save0.kv1sav", "s");
        root.write("game/kelvanedata/DefUser.ini", "d");
        root.write("game/MODS/Big/a.u", "m");
        root.write("game/System/Engine.u", "e");
        root.write("game/.hidden", "h");
        root.write("game/readme.txt", "r");
        root.write("outside/letter.txt", "mine");
        std::filesystem::create_directory_symlink(root / "outside", root / "game" / "Elsewhere");
    }
};

} // namespace kelvane::testing
