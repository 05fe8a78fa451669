/*
 * Installs a mod archive by unpacking it into a hidden, locked staging folder inside Mods,
 * choosing the mod's folder and name from what came out, and renaming that into place. Until the
 * staging folder exists, failures go through refuse; afterwards they go through abandon, which
 * deletes it first. Each install that gets as far as opening Mods also sweeps staging folders left
 * by dead installs, and removeAbandonedStaging runs the same sweep alone.
 */
#include "core/mods/mod_install.h"

#include "core/files/archive_extraction.h"
#include "core/files/file_descriptor.h"
#include "core/files/files.h"
#include "core/files/tree_removal.h"
#include "core/mods/mod_fix.h"
#include "core/mods/mods_ini.h"
#include "core/mods/mods_scan.h"
#include "core/system/platform.h"
#include "core/text/text.h"
#include "core/text/unicode_text.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane {

namespace {

// The archives players download mods as.
ArchivePolicy modArchives(const ArchiveLimits& limits)
{
    ArchivePolicy policy;
    policy.tree = "the mod";
    policy.sevenZip = true;
    policy.limits = limits;
    return policy;
}

// installMod refuses names that begin with a dot, so no mod it installs can match this prefix and
// be swept.
const std::string stagingPrefix = ".kelvane-adding-";

// A live install holds its staging folder locked from just after making it until it is gone, so a staging
// folder that can be locked belongs to an install that died.
void sweepAbandonedStaging(int mods, const std::filesystem::path& modsPath)
{
    for (const std::string& name : entryNames(mods).value_or(std::vector<std::string> {})) {
        if (!name.starts_with(stagingPrefix))
            continue;
        // A link or plain file that happens to carry the prefix fails to open here and is left
        // alone.
        FileDescriptor staging(::openat(mods, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat status { };
        // Without waiting, a lock held by a live install fails at once and its folder is skipped.
        // When the lock is won, it is held during the deletion, so a second sweep passes the
        // folder by.
        if (staging.value < 0 || ::flock(staging.value, LOCK_EX | LOCK_NB) != 0 || ::fstat(staging.value, &status) != 0)
            continue;
        FileIdentity identity { static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino) };
        (void)deletePermanently({ mods, name, modsPath / name, identity });
    }
}

// Makes a new staging folder in Mods and holds it locked: nothing, or the system's reason. A sweep of
// another launcher may take the folder between its making and its locking; it is then gone, and another
// one is made.
std::optional<int> makeStaging(int mods, std::string& name, FileDescriptor& lock)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        name = stagingPrefix + randomUuid();
        // A failure to make the folder is final; the retries are only for a folder lost after it
        // was made.
        if (::mkdirat(mods, name.c_str(), 0755) != 0)
            return errno;
        lock.reset(::openat(mods, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (lock.value < 0)
            continue;
        // This waits: if a sweep holds the lock, the comparison below runs only after the sweep
        // has let go.
        if (::flock(lock.value, LOCK_EX) != 0)
            return errno;
        struct stat held { };
        struct stat named { };
        // A lock belongs to the opened folder, not to its name, and a deleted folder can still be
        // locked through its handle. Only when the name leads to the same device and inode is the
        // locked folder the one in Mods.
        if (::fstat(lock.value, &held) == 0 && ::fstatat(mods, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return std::nullopt;
    }
    return EAGAIN;
}

bool holdsFiles(const std::vector<ModFolderEntry>& entries)
{
    for (const ModFolderEntry& entry : entries) {
        // A top-level .gitignore alone counts as no files, while a single readme.txt is enough.
        if (entry.filesBelow > 0 || (entry.isRegularFile && !entry.name.starts_with('.')))
            return true;
    }
    return false;
}

} // namespace

void removeAbandonedStaging(const std::filesystem::path& game)
{
    std::filesystem::path mods = game / "Mods";
    FileDescriptor folder(::open(mods.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Without a Mods folder there is nothing to sweep, which is no error.
    if (folder.value >= 0)
        sweepAbandonedStaging(folder.value, mods);
}

ModInstall installMod(const std::filesystem::path& archive, const std::filesystem::path& game, ArchiveLimits limits)
{
    const std::string archiveName = archive.filename().string();
    auto refuse = [&](const std::string& reason) {
        return failure({ KELVANE_TEXT("kelvane::Launcher", "Could not add %1: %2."), { archiveName, reason } });
    };
    const ArchivePolicy policy = modArchives(limits);
    auto opened = openArchive(archive, policy);
    if (const auto* failure = std::get_if<Failure>(&opened))
        return refuse(failure->reason);
    FileDescriptor source(std::get<int>(opened));
    // Mods may be missing in an installed game; the game folder itself never is made here.
    std::filesystem::path mods = game / "Mods";
    std::error_code error;
    // An existing folder sets no error here, while a missing game folder does, since only one
    // level is made.
    std::filesystem::create_directory(mods, error);
    if (error)
        return refuse(error.message());
    FileDescriptor modsFolder(::open(mods.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (modsFolder.value < 0)
        return refuse(systemReason(errno));
    sweepAbandonedStaging(modsFolder.value, mods);
    // Hidden, so neither the mod list nor the engine sees a half-written mod.
    std::string stagingName;
    // Declared at function level so that the lock lasts through unpacking and the final rename; if
    // it were released earlier, another launcher's sweep could delete the folder in use.
    FileDescriptor stagingLock;
    if (std::optional<int> failure = makeStaging(modsFolder.value, stagingName, stagingLock))
        return refuse(systemReason(*failure));
    std::filesystem::path staging = mods / stagingName;
    auto abandon = [&](const std::string& reason) {
        (void)deletePathPermanently(staging);
        return refuse(reason);
    };
    if (std::optional<Failure> failure = extractArchive(source.value, stagingLock.value, policy))
        return abandon(failure->reason);

    std::vector<ModFolderEntry> entries = modFolderEntries(staging);
    if (!holdsFiles(entries))
        return abandon("it holds no files");
    std::set<std::string> gameFolders = gameFolderNames(game);
    std::vector<const ModFolderEntry*> visible;
    for (const ModFolderEntry& entry : entries) {
        if (!entry.name.starts_with('.'))
            visible.push_back(&entry);
    }
    std::filesystem::path unpacked = staging;
    std::string name = archive.stem().string();
    std::optional<std::string> inner = innerFolder(entries, gameFolders);
    // innerFolder wants a game folder inside its pick; this rule also takes a sole visible folder
    // without one. Pack.zip holding Hats/Textures/a.utx and readme.txt gives Hats by the first
    // rule, and holding only Hats/readme.txt gives Hats by the second. With Textures at the top
    // and no other folder, the mod is named Pack.
    if (visible.size() == 1 && visible[0]->isDirectory && !gameFolders.contains(lowercased(visible[0]->name)))
        inner = visible[0]->name;
    if (inner) {
        unpacked = staging / *inner;
        name = *inner;
    }
    if (name.empty() || name.starts_with('.'))
        return abandon("a mod cannot be named " + name);
    if (!isWritableModName(name))
        return abandon("its mod could never be switched on, as Mods.ini cannot hold a name with a line break, "
                       "a \";\", a space at either end or bytes that are not UTF-8");
    // The rename below may not see a clash between Hats and hats on a file system that tells case
    // apart, so names are compared here first.
    for (const DirectoryEntry& existing : directoryEntries(mods)) {
        if (existing.name != staging.filename() && equalIgnoringCase(existing.name, name))
            return abandon("a mod named " + existing.name + " already exists");
    }
    std::filesystem::path target = mods / name;
    // Staging lies inside Mods, so a finished mod appears under its name in one step. Refusing to
    // replace covers a mod of that name made since the loop above.
    if (std::error_code error = platform::renameNoReplace(AT_FDCWD, unpacked.c_str(), AT_FDCWD, target.c_str()))
        return abandon(error == std::errc::file_exists ? "a mod named " + name + " already exists" : error.message());
    // What lay beside the chosen folder, such as a readme.txt, is deleted with the staging folder.
    // If staging itself was renamed, it is now the mod and nothing is left to remove.
    if (unpacked != staging)
        (void)deletePathPermanently(staging);
    return name;
}

} // namespace kelvane
