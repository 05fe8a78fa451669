/*
 * Goes through a mods scan, adds up for each mod that is not missing the files below top-level
 * folders the game does not have, and words one notice per mod whose sum is above zero. The
 * overload that takes a game path scans first, then uses the other.
 */
#include "core/misplaced_files.h"

#include "core/mods_scan.h"
#include "core/unicode_text.h"

namespace kelvane {

std::vector<std::string> misplacedLines(const std::filesystem::path& game, const std::vector<Mod>& mods)
{
    return misplacedLines(scanMods(game, mods));
}

std::vector<std::string> misplacedLines(const ModsScan& scan)
{
    std::vector<std::string> lines;
    for (const ModFolder& folder : scan.folders) {
        if (folder.mod.missing)
            continue;
        std::size_t count = 0;
        for (const ModFolderEntry& entry : folder.entries) {
            // Loose files directly in the mod are not directories, so they add nothing.
            if (entry.isDirectory && !scan.gameFolderNames.contains(lowercased(entry.name)))
                count += entry.filesBelow;
        }
        if (count == 0)
            continue;
        const std::string& name = folder.mod.name;
        std::string line
            = count == 1 ? "1 file of " + name + " is" : std::to_string(count) + " files of " + name + " are";
        lines.push_back(line
            + " not in a game folder (System, Maps, ...): unpack the mod so these folders are directly "
              "inside Mods/"
            + name);
    }
    return lines;
}

} // namespace kelvane
