/*
 * Deletes a tree with an explicit stack of levels instead of recursion, while one descriptor
 * follows the deepest folder. Each turn of the loop in deletePermanently takes a name from the top
 * level and unlinks it or steps down into it; once no names are left, it climbs through ".." and
 * removes the emptied folder by name from above. Device and inode numbers tie these steps
 * together: they are compared before the walk starts and again at each climb. An entry already
 * gone when it is looked at or unlinked counts as deleted.
 */
#include "core/files/tree_removal.h"

#include "core/files/file_descriptor.h"
#include "core/files/files.h"
#include "core/system/platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace kelvane {

namespace {

// Has to be called before anything else can overwrite errno; as an argument it is evaluated before
// the failure text is built.
std::error_code lastError() { return { errno, std::generic_category() }; }
std::error_code errorOf(int number) { return { number, std::generic_category() }; }

FileIdentity identityOf(const struct stat& status)
{
    return { static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino) };
}

// A folder of the walk, below the item itself: its name in the folder above and what is still to go.
struct Level {
    std::string name;
    // Compared with what ".." opens when the walk climbs back to this folder.
    FileIdentity identity;
    std::vector<std::string> pending; // in listing order from the back
};

std::optional<std::vector<std::string>> pendingNames(int folder)
{
    // Reversed so that pop_back, which moves no other name, still takes the names in listing
    // order.
    auto names = entryNames(folder);
    if (names)
        std::reverse(names->begin(), names->end());
    return names;
}

constexpr int openFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

} // namespace

Failure removalFailure(const std::filesystem::path& path, const std::error_code& reason)
{
    std::string result;
    // As unsigned char, the bytes of UTF-8 characters are 0x80 and above and pass unchanged; as a
    // signed char they would be negative and be escaped as control bytes.
    for (unsigned char byte : path.string()) {
        if (byte < 0x20 || byte == 0x7F) {
            // Room for a backslash, "x", two digits and the closing zero: a line feed becomes
            // \x0A.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            result += escaped;
        } else {
            result += static_cast<char>(byte);
        }
    }
    return { result + ": " + reason.message() };
}

std::optional<FileIdentity> identityAt(int folder, const char* name)
{
    struct stat status { };
    if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return identityOf(status);
}

std::optional<Failure> checkItem(const RemovalItem& item, bool& present)
{
    // Set first, so that each early return leaves it false.
    present = false;
    if (item.name.empty() || item.name == "." || item.name == "..")
        return removalFailure(item.path, errorOf(EINVAL));
    auto identity = identityAt(item.folder, item.name.c_str());
    if (!identity)
        return errno == ENOENT ? std::nullopt : std::optional<Failure>(removalFailure(item.path, lastError()));
    if (*identity != item.identity)
        return removalFailure(item.path, errorOf(ESTALE));
    present = true;
    return std::nullopt;
}

std::optional<Failure> deletePermanently(const RemovalItem& item)
{
    bool present = false;
    // With nothing there, failed is empty, so returning it reports success.
    if (auto failed = checkItem(item, present); failed || !present)
        return failed;
    struct stat status { };
    // checkItem compares identities only; the mode is needed here to choose between unlinking and
    // walking.
    if (::fstatat(item.folder, item.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? std::nullopt : std::optional<Failure>(removalFailure(item.path, lastError()));
    if (!S_ISDIR(status.st_mode)) {
        if (::unlinkat(item.folder, item.name.c_str(), 0) != 0 && errno != ENOENT)
            return removalFailure(item.path, lastError());
        return std::nullopt;
    }

    // Paths are put together only for a failure: built for every level they would cost the square of the
    // depth.
    std::vector<Level> levels;
    auto failure = [&](const std::string& child, std::error_code reason) {
        std::filesystem::path path = item.path;
        // Starts at 1 because levels[0] is the item, already the end of item.path. For item /a/b
        // with levels b, c, d and child e this gives /a/b/c/d/e.
        for (std::size_t index = 1; index < levels.size(); ++index)
            path /= levels[index].name;
        if (!child.empty())
            path /= child;
        return std::optional<Failure>(removalFailure(path, reason));
    };
    // The one open folder of the walk. O_NOFOLLOW: a folder swapped for a link since it was looked at fails
    // to open instead of being emptied.
    FileDescriptor current(::openat(item.folder, item.name.c_str(), openFolder));
    if (current.value < 0 || ::fstat(current.value, &status) != 0)
        return failure({}, lastError());
    // The name was checked before the open; this checks the folder that was really opened, so one
    // swapped in between is left alone.
    if (identityOf(status) != item.identity)
        return failure({}, errorOf(ESTALE));
    auto names = pendingNames(current.value);
    if (!names)
        return failure({}, lastError());
    levels.push_back({ item.name, item.identity, std::move(*names) });

    while (!levels.empty()) {
        // This reference is good for one turn only: push_back may move the levels and pop_back
        // destroys this one.
        Level& level = levels.back();
        if (!level.pending.empty()) {
            // Taken off the list before it is handled, so the walk does not meet this name again
            // after climbing back.
            std::string child = std::move(level.pending.back());
            level.pending.pop_back();
            if (::fstatat(current.value, child.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT)
                    continue;
                return failure(child, lastError());
            }
            if (!S_ISDIR(status.st_mode)) {
                if (::unlinkat(current.value, child.c_str(), 0) != 0 && errno != ENOENT)
                    return failure(child, lastError());
                continue;
            }
            FileDescriptor inner(::openat(current.value, child.c_str(), openFolder));
            if (inner.value < 0 || ::fstat(inner.value, &status) != 0)
                return failure(child, lastError());
            names = pendingNames(inner.value);
            if (!names)
                return failure(child, lastError());
            // status was refilled by fstat on the open folder, so the identity stored is that of
            // the folder entered, not of whatever the name meant earlier.
            levels.push_back({ std::move(child), identityOf(status), std::move(*names) });
            // The descriptor changes owner: current takes it, and inner is set to -1 so that its
            // destructor does not close the folder the walk now stands in.
            current.reset(inner.value);
            inner.value = -1;
            continue;
        }
        // Emptied: back up one level and remove it there.
        std::string emptied = std::move(level.name);
        // Popped before the climb, so levels.back() is now the folder above, and a failure from
        // here on is named from there.
        levels.pop_back();
        // The item itself is removed through the caller's descriptor, so no ".." is needed for the
        // last step.
        if (levels.empty()) {
            current.reset();
            if (::unlinkat(item.folder, emptied.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
                return removalFailure(item.path, lastError());
            return std::nullopt;
        }
        // ".." is only trusted when it is the very folder this walk came down through; one moved elsewhere
        // meanwhile stops the walk instead of leading it out.
        FileDescriptor above(::openat(current.value, "..", openFolder));
        if (above.value < 0 || ::fstat(above.value, &status) != 0)
            return failure({}, lastError());
        if (identityOf(status) != levels.back().identity)
            return failure({}, errorOf(ESTALE));
        current.reset(above.value);
        above.value = -1;
        // current is the folder above by now, which is where this name belongs. AT_REMOVEDIR
        // removes only an empty folder, so an entry added since the listing makes this fail and
        // stops the walk.
        if (::unlinkat(current.value, emptied.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
            return failure(emptied, lastError());
    }
    return std::nullopt;
}

std::optional<Failure> deletePathPermanently(const std::filesystem::path& path)
{
    FileDescriptor folder(::open(path.parent_path().c_str(), platform::searchOnly | O_DIRECTORY | O_CLOEXEC));
    if (folder.value < 0)
        return removalFailure(path, std::error_code(errno, std::generic_category()));
    std::string name = path.filename().string();
    auto identity = identityAt(folder.value, name.c_str());
    // When the lookup failed, the identity is left at zeros and checkItem looks again: a missing
    // entry becomes a success, another error a failure with its reason. The item only borrows the
    // descriptor, which stays open until this call returns.
    return deletePermanently(RemovalItem { folder.value, name, path, identity.value_or(FileIdentity {}) });
}

} // namespace kelvane
