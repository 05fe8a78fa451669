/*
 * Derives the misplaced-file lines, the overrides and the start maps from one scanMods result, so
 * all three describe the same walk of the disk. The overload without a list loads it through
 * modList and hands over to the other, which does the work.
 */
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
        // Set only when innerFolder finds something among the mod's entries; otherwise the line
        // carries text and no repair.
        std::optional<std::string> fix;
        if (innerFolder(misplaced.folder->entries, scan.gameFolderNames))
            fix = misplaced.folder->mod.name;
        //: %1 is a mod's name
        Sentence sentence { KELVANE_COUNTED_TEXT("kelvane::Launcher",
                                "%n file(s) of %1 are not in a game folder (System, Maps, ...): unpack the mod so "
                                "these folders are directly inside Mods/%1"),
            { misplaced.folder->mod.name }, static_cast<std::int64_t>(misplaced.files) };
        refresh.misplaced.push_back({ misplacedLine(misplaced), std::move(fix), std::move(sentence) });
    }
    refresh.overrides = modOverrides(scan);
    refresh.startMaps = addedMaps(scan);
    return refresh;
}

} // namespace kelvane
