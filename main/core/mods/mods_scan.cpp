#include "core/mods/mods_scan.h"

#include "core/files/files.h"
#include "core/text/unicode_text.h"

#include <sys/stat.h>

namespace kelvane {

namespace {

// A name from Mods.ini (or a stale list) that is not a plain folder name could point the walk outside Mods.
bool isPlainFolderName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\0') == std::string::npos;
}

struct Walk {
    std::vector<std::string>* directFiles = nullptr; // the files lying directly in the top folder
    std::vector<std::string>* directFolders = nullptr; // the folders lying directly in the top folder
    ModFiles* files = nullptr; // every counted file
};

// Counts below a folder without recursion, so a deep tree cannot exhaust the stack; links are never
// followed because directoryEntries reports them as neither folders nor files. The top folder's folded
// path inside its mod is the last of walk.files' folders.
std::size_t visibleFilesBelow(const std::filesystem::path& top, const Walk& walk)
{
    std::size_t count = 0;
    std::uint32_t topIndex = walk.files ? static_cast<std::uint32_t>(walk.files->folders.size() - 1) : 0;
    std::vector<std::pair<std::filesystem::path, std::uint32_t>> pending { { top, topIndex } };
    while (!pending.empty()) {
        auto [folder, index] = std::move(pending.back());
        pending.pop_back();
        bool direct = folder == top;
        for (DirectoryEntry& entry : directoryEntries(folder)) {
            if (entry.isDirectory) {
                if (direct && walk.directFolders)
                    walk.directFolders->push_back(entry.name);
                std::uint32_t below = 0;
                if (walk.files) {
                    std::vector<std::string>& folders = walk.files->folders;
                    below = static_cast<std::uint32_t>(folders.size());
                    folders.push_back(folders[index] + '/' + caseFolded(entry.name));
                }
                pending.emplace_back(folder / entry.name, below);
            } else if (entry.isRegularFile && !entry.name.starts_with('.')) {
                ++count;
                if (ModFiles* files = walk.files) {
                    auto offset = static_cast<std::uint32_t>(files->names.size());
                    appendCaseFolded(files->names, entry.name);
                    files->files.push_back({ index, offset, static_cast<std::uint32_t>(files->names.size() - offset) });
                }
                if (direct && walk.directFiles)
                    walk.directFiles->push_back(std::move(entry.name));
            }
        }
    }
    return count;
}

} // namespace

std::vector<ModFolderEntry> modFolderEntries(const std::filesystem::path& folder, ModFiles* files)
{
    std::vector<ModFolderEntry> entries;
    struct stat status { };
    // The mod folder itself must be a real folder too: a link in its place is not walked.
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return entries;
    for (DirectoryEntry& listed : directoryEntries(folder)) {
        ModFolderEntry entry { std::move(listed.name), listed.isDirectory, listed.isRegularFile, 0, {}, {} };
        if (entry.isDirectory) {
            bool maps = equalIgnoringCase(entry.name, "maps");
            Walk walk { maps ? &entry.filesInside : nullptr, &entry.foldersInside, files };
            if (files)
                files->folders.push_back(caseFolded(entry.name));
            entry.filesBelow = visibleFilesBelow(folder / entry.name, walk);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::set<std::string> gameFolderNames(const std::filesystem::path& game)
{
    std::set<std::string> names;
    for (const std::string& name : subfolders(game)) {
        std::string lower = lowercased(name);
        if (lower != "mods" && lower != "kelvanedata" && lower != "kelvane")
            names.insert(std::move(lower));
    }
    return names;
}

ModsScan scanMods(const std::filesystem::path& game, const std::vector<Mod>& mods)
{
    ModsScan scan;
    scan.gameFolderNames = gameFolderNames(game);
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
        ModFolder folder { mod, {}, {} };
        if (isPlainFolderName(mod.name))
            folder.entries = modFolderEntries(game / "Mods" / mod.name, &folder.files);
        scan.folders.push_back(std::move(folder));
    }
    return scan;
}

} // namespace kelvane
