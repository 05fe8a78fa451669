/*
 * Repairs a mod unpacked with one folder too many. innerFolder picks that folder from a listing
 * alone; fixMod then opens it, compares its contents with what the mod already holds, moves them
 * up and removes the emptied folder. The checks come before the first rename because moves are not
 * undone.
 */
#include "core/mods/mod_fix.h"

#include "core/files/file_descriptor.h"
#include "core/files/files.h"
#include "core/mods/mods_scan.h"
#include "core/system/platform.h"
#include "core/text/unicode_text.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane {

namespace {

// Folders are opened without following links, and the system then only says "Not a directory", which
// sends the user looking for a file; the entry itself tells whether a link stood there.
std::string openFailure(int parent, const char* name, int number)
{
    struct stat status { };
    // The error number arrives as an argument, so this lookup cannot overwrite it by setting
    // errno.
    bool link = (number == ENOTDIR || number == ELOOP) && ::fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISLNK(status.st_mode);
    return link ? "it is a link, not a folder" : systemReason(number);
}

} // namespace

std::optional<std::string> innerFolder(
    const std::vector<ModFolderEntry>& entries, const std::set<std::string>& gameFolderNames)
{
    const ModFolderEntry* inner = nullptr;
    for (const ModFolderEntry& entry : entries) {
        if (!entry.isDirectory || entry.filesBelow == 0 || gameFolderNames.contains(lowercased(entry.name)))
            continue;
        // A second candidate makes the choice ambiguous. Folders without files were skipped above,
        // so an empty one beside the candidate does no harm.
        if (inner)
            return std::nullopt;
        inner = &entry;
    }
    if (!inner)
        return std::nullopt;
    // A lone unknown folder is not enough: one holding only documents may belong where it is.
    for (const std::string& folder : inner->foldersInside) {
        if (gameFolderNames.contains(lowercased(folder)))
            return inner->name;
    }
    return std::nullopt;
}

std::optional<Failure> fixMod(const std::filesystem::path& game, const std::string& mod)
{
    std::filesystem::path folder = game / "Mods" / mod;
    auto refuse = [&](const std::filesystem::path& path, const std::string& reason) {
        return failure(
            { KELVANE_TEXT("kelvane::Launcher", "Could not fix %1: %2: %3."), { mod, path.string(), reason } }, path,
            reason);
    };
    // The name becomes part of a path: with ".." the folder would be the game folder itself.
    if (mod.empty() || mod == "." || mod == ".." || mod.find('/') != std::string::npos)
        return refuse(folder, "it is not in the game's Mods folder");
    // Every step below works on these handles, so a mod folder swapped for a link midway is not followed.
    FileDescriptor modFolder(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (modFolder.value < 0)
        return refuse(folder, openFailure(AT_FDCWD, folder.c_str(), errno));
    std::vector<ModFolderEntry> entries = modFolderEntries(folder);
    std::optional<std::string> inner = innerFolder(entries, gameFolderNames(game));
    if (!inner)
        return refuse(folder, "no single folder in it holds the game's folders");
    // From here on this handle hides the function of the same name, so the function has to be
    // called before it.
    FileDescriptor innerFolder(
        ::openat(modFolder.value, inner->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (innerFolder.value < 0)
        return refuse(folder / *inner, openFailure(modFolder.value, inner->c_str(), errno));

    // The engine looks names up ignoring case, so System beside a moved-up system would be a clash too.
    std::map<std::string, std::string> taken;
    // The folded name is the key and the real spelling the value, which the failure needs for its
    // path. The inner folder is in the map as well, so Hats/Hats/Hats is a clash with the folder
    // being emptied.
    for (const ModFolderEntry& entry : entries)
        taken.emplace(caseFolded(entry.name), entry.name);
    std::error_code listing;
    std::vector<DirectoryEntry> moving = directoryEntries(folder / *inner, listing);
    if (listing)
        return refuse(folder / *inner, listing.message());
    // The whole list is compared before the first move, so a clash found here leaves the mod as it
    // was.
    for (const DirectoryEntry& entry : moving) {
        auto clash = taken.find(caseFolded(entry.name));
        if (clash != taken.end())
            return refuse(folder / clash->second, systemReason(EEXIST));
    }
    for (const DirectoryEntry& entry : moving) {
        const char* name = entry.name.c_str();
        // An entry may still appear after the comparison, so the rename itself must refuse to
        // replace. The path reported is then the one in the way; for other errors it is the item
        // that stayed behind.
        if (std::error_code error = platform::renameNoReplace(innerFolder.value, name, modFolder.value, name))
            return refuse(
                error == std::errc::file_exists ? folder / entry.name : folder / *inner / entry.name, error.message());
    }
    // This removes an empty folder only, so something added to it since the listing makes the call
    // fail instead of being deleted.
    if (::unlinkat(modFolder.value, inner->c_str(), AT_REMOVEDIR) != 0)
        return refuse(folder / *inner, systemReason(errno));
    return std::nullopt;
}

} // namespace kelvane
