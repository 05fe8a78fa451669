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
        std::optional<std::string> fix;
        if (innerFolder(misplaced.folder->entries, scan.gameFolderNames))
            fix = misplaced.folder->mod.name;
        refresh.misplaced.push_back({ misplacedLine(misplaced), std::move(fix) });
    }
    refresh.overrides = modOverrides(scan);
    refresh.startMaps = addedMaps(scan);
    return refresh;
}

} // namespace kelvane
