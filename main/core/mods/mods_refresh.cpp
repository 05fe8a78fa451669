#include "core/mods/mods_refresh.h"

#include "core/mods/misplaced_files.h"
#include "core/mods/mod_fix.h"
#include "core/mods/mods_scan.h"

namespace kelvane {

ModsRefresh refreshMods(const std::filesystem::path& game) { return refreshMods(game, modList(game)); }

ModsRefresh refreshMods(const std::filesystem::path& game, std::vector<Mod> mods)
{
    ModsRefresh refresh;
    refresh.mods = std::move(mods);
    ModsScan scan = scanMods(game, refresh.mods);
    for (const MisplacedMod& misplaced : misplacedMods(scan)) {
        refresh.misplaced.push_back(misplacedLine(misplaced));
        refresh.fixes.push_back(
            innerFolder(misplaced.folder->entries, scan.gameFolderNames) ? misplaced.folder->mod.name : "");
    }
    refresh.overrides = modOverrides(scan);
    refresh.startMaps = addedMaps(scan);
    return refresh;
}

} // namespace kelvane
