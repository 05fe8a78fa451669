#include "core/mods_scan.h"

#include "core/files.h"
#include "core/misplaced_files.h"
#include "core/unicode_text.h"

#include <sys/stat.h>

namespace kelvane {

namespace {

// A name from Mods.ini (or a stale list) that is not a plain folder name could point the walk outside Mods.
bool isPlainFolderName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\0') == std::string::npos;
}

// Counts below a folder without recursion, so a deep tree cannot exhaust the stack; links are never
// followed because directoryEntries reports them as neither folders nor files.
std::size_t visibleFilesBelow(const std::filesystem::path& top, std::vector<std::string>* directFiles)
{
    std::size_t count = 0;
    std::vector<std::filesystem::path> pending { top };
    while (!pending.empty()) {
        std::filesystem::path folder = std::move(pending.back());
        pending.pop_back();
        bool direct = directFiles && folder == top;
        for (DirectoryEntry& entry : directoryEntries(folder)) {
            if (entry.isDirectory) {
                pending.push_back(folder / entry.name);
            } else if (entry.isRegularFile && !entry.name.starts_with('.')) {
                ++count;
                if (direct)
                    directFiles->push_back(std::move(entry.name));
            }
        }
    }
    return count;
}

std::vector<ModFolderEntry> modFolderEntries(const std::filesystem::path& folder)
{
    std::vector<ModFolderEntry> entries;
    struct stat status { };
    // The mod folder itself must be a real folder too: a link in its place is not walked.
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return entries;
    for (DirectoryEntry& listed : directoryEntries(folder)) {
        ModFolderEntry entry { std::move(listed.name), listed.isDirectory, listed.isRegularFile, 0, {} };
        if (entry.isDirectory)
            entry.filesBelow = visibleFilesBelow(
                folder / entry.name, equalIgnoringCase(entry.name, "maps") ? &entry.filesInside : nullptr);
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace

ModsScan scanMods(const std::filesystem::path& game, const std::vector<Mod>& mods)
{
    ModsScan scan;
    for (const std::string& name : subfolders(game)) {
        std::string lower = lowercased(name);
        if (lower != "mods" && lower != "kelvanedata" && lower != "kelvane")
            scan.gameFolderNames.insert(std::move(lower));
    }
    scan.fileTypes = fileTypeTable(game);
    for (const DirectoryEntry& entry : directoryEntries(game)) {
        if (!entry.isDirectory || !equalIgnoringCase(entry.name, "maps"))
            continue;
        for (const DirectoryEntry& map : directoryEntries(game / entry.name)) {
            if (!map.isDirectory)
                scan.gameMaps.insert(lowercased(map.name));
        }
    }
    for (const Mod& mod : mods) {
        if (!mod.enabled)
            continue;
        ModFolder folder { mod, {} };
        if (isPlainFolderName(mod.name))
            folder.entries = modFolderEntries(game / "Mods" / mod.name);
        scan.folders.push_back(std::move(folder));
    }
    return scan;
}

ModsRefresh refreshMods(const std::filesystem::path& game)
{
    ModsRefresh refresh;
    refresh.mods = modList(game);
    ModsScan scan = scanMods(game, refresh.mods);
    refresh.misplaced = misplacedLines(scan);
    refresh.startMaps = addedMaps(scan);
    return refresh;
}

} // namespace kelvane
