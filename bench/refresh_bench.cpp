// One refresh of the window's mod state, as it runs after every load, switch, move and game run: the mod
// list, the mods notice (save slots, then the misplaced files), the start maps and the override counts,
// from one walk.
#include "core/mods/mods_refresh.h"
#include "core/mods/save_slots.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: refresh_bench <game dir>\n");
        return 2;
    }
    std::filesystem::path game = argv[1];
    kelvane::ModsRefresh refresh = kelvane::refreshMods(game);
    std::vector<std::string> enabled;
    for (const kelvane::Mod& mod : refresh.mods) {
        if (mod.enabled)
            enabled.push_back(mod.name);
    }
    std::size_t notice = kelvane::noticeLines(enabled, kelvane::slotMods(game)).size() + refresh.misplaced.size();
    std::printf("%zu mods, %zu notice lines, %zu start maps, %zu mods overridden\n", refresh.mods.size(), notice,
        refresh.startMaps.size(), refresh.overrides.size());
    return 0;
}
