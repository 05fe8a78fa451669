/*
 * Finds mods with files below top-level folders that are not game folders, and words a notice for
 * each. misplacedMods counts, misplacedLine does the wording, and misplacedLines joins the two.
 * The findings point into the scan, so it must outlive them.
 */
#include "core/mods/misplaced_files.h"

#include "core/mods/mods_scan.h"
#include "core/text/unicode_text.h"

namespace kelvane {

std::vector<std::string> misplacedLines(const std::filesystem::path& game, const std::vector<Mod>& mods)
{
    // The temporary scan lasts until this call returns, and the lines are strings of their own.
    return misplacedLines(scanMods(game, mods));
}

std::vector<MisplacedMod> misplacedMods(const ModsScan& scan)
{
    std::vector<MisplacedMod> found;
    for (const ModFolder& folder : scan.folders) {
        if (folder.mod.missing)
            continue;
        std::size_t count = 0;
        for (const ModFolderEntry& entry : folder.entries) {
            // With 3 files below Hats and 5 below Textures, a game folder, the count is 3.
            if (entry.isDirectory && !scan.gameFolderNames.contains(lowercased(entry.name)))
                count += entry.filesBelow;
        }
        if (count > 0)
            found.push_back({ &folder, count });
    }
    return found;
}

std::string misplacedLine(const MisplacedMod& misplaced)
{
    const std::string& name = misplaced.folder->mod.name;
    std::size_t count = misplaced.files;
    std::string line = count == 1 ? "1 file of " + name + " is" : std::to_string(count) + " files of " + name + " are";
    return line + " not in a game folder (System, Maps, ...): unpack the mod so these folders are directly inside Mods/"
        + name;
}

std::vector<std::string> misplacedLines(const ModsScan& scan)
{
    std::vector<std::string> lines;
    for (const MisplacedMod& misplaced : misplacedMods(scan))
        lines.push_back(misplacedLine(misplaced));
    return lines;
}

} // namespace kelvane
