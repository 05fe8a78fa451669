#include "core/game/game_removal.h"

#include "core/files/file_descriptor.h"
#include "core/files/files.h"
#include "core/game/install_marker.h"
#include "core/system/platform.h"
#include "core/text/text.h"
#include "core/text/unicode_text.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace kelvane {

namespace {

std::error_code lastError() { return { errno, std::generic_category() }; }

// Only "no such item" means nothing is there: a folder that cannot be searched must not pass for an
// empty one.
bool absent(int error) { return error == ENOENT || error == ENOTDIR; }

FileIdentity identityOf(const struct stat& status)
{
    return { static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino) };
}

// Walking through and deleting in a folder needs its search right, not its read right.
const int openPath = platform::searchOnly | O_DIRECTORY | O_CLOEXEC;

} // namespace

const std::set<std::string, std::less<>>& keptNames()
{
    static const std::set<std::string, std::less<>> names { "save", "kelvanedata", "mods" };
    return names;
}

std::optional<Failure> removeGame(
    const std::filesystem::path& folder, bool all, const Disposal& dispose, const RemovalStep& afterMarker)
{
    // "game/" would make the system look through a link named game; without the slash it is the link.
    std::filesystem::path root = folder;
    while (root.filename().empty() && root.has_relative_path())
        root = root.parent_path();
    // "/" has no name in a folder above; it is "." of itself.
    bool topmost = root.filename().empty();
    std::string name = topmost ? std::string(".") : root.filename().string();
    std::filesystem::path parent = topmost ? root : root.parent_path();
    FileDescriptor above(::open(parent.empty() ? "." : parent.c_str(), openPath));
    struct stat status { };
    if (above.value < 0 || ::fstatat(above.value, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return absent(errno) ? std::nullopt : std::optional<Failure>(removalFailure(root, lastError()));
    RemovalItem whole { above.value, name, root, identityOf(status) };

    // A root that is a link holds nothing of its own: markers and entries are the target's business.
    FileDescriptor inside;
    if (S_ISDIR(status.st_mode)) {
        inside.reset(::openat(above.value, name.c_str(), openPath | O_NOFOLLOW));
        if (inside.value < 0 || ::fstat(inside.value, &status) != 0)
            return removalFailure(root, lastError());
        if (identityOf(status) != whole.identity)
            return removalFailure(root, { ESTALE, std::generic_category() });
    }
    for (const char* marker : { installedMarkerName, installingMarkerName }) {
        if (inside.value < 0)
            break;
        auto identity = identityAt(inside.value, marker);
        if (!identity && !absent(errno))
            return removalFailure(root / marker, lastError());
        if (identity) {
            if (auto failed = deletePermanently({ inside.value, marker, root / marker, *identity }))
                return failed;
        }
    }
    if (afterMarker) {
        if (auto failed = afterMarker())
            return failed;
    }
    if (all)
        return dispose(whole);
    if (inside.value < 0)
        return removalFailure(root, { ENOTDIR, std::generic_category() });

    auto names = entryNames(inside.value);
    if (!names)
        return removalFailure(root, lastError());
    // Listing order is whatever the file system gives; by name, a failed removal leaves the same
    // entries behind every time.
    std::sort(names->begin(), names->end());
    for (const std::string& entry : *names) {
        if (isValidUtf8(entry) && keptNames().contains(lowercased(entry)))
            continue;
        auto identity = identityAt(inside.value, entry.c_str());
        if (!identity) {
            if (errno == ENOENT)
                continue; // gone meanwhile
            return removalFailure(root / entry, lastError());
        }
        if (auto failed = dispose({ inside.value, entry, root / entry, *identity }))
            return failed;
    }
    return std::nullopt;
}

Disposal disposalByPath(std::function<std::optional<Failure>(const std::filesystem::path& item)> dispose)
{
    return [dispose = std::move(dispose)](const RemovalItem& item) -> std::optional<Failure> {
        bool present = false;
        if (auto failed = checkItem(item, present); failed || !present)
            return failed;
        // The folder may be reached through links (a home folder can be one); the entry itself may not.
        struct stat folder {
        }, opened {}, entry {};
        std::filesystem::path parent = item.path.parent_path();
        bool same = ::stat(parent.empty() ? "." : parent.c_str(), &folder) == 0 && ::fstat(item.folder, &opened) == 0
            && identityOf(folder) == identityOf(opened) && ::lstat(item.path.c_str(), &entry) == 0
            && identityOf(entry) == item.identity;
        if (!same)
            return removalFailure(item.path, { ESTALE, std::generic_category() });
        return dispose(item.path);
    };
}

} // namespace kelvane
