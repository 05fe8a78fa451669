#include "core/game_removal.h"

#include "core/files.h"
#include "core/install_marker.h"
#include "core/text.h"
#include "core/unicode_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace kelvane {

namespace {

// A name from the folder may hold a line feed or other control bytes; the description stays one line.
std::string printablePath(const std::filesystem::path& path)
{
    std::string result;
    for (unsigned char byte : path.string()) {
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            result += escaped;
        } else {
            result += static_cast<char>(byte);
        }
    }
    return result;
}

RemovalError describe(const std::filesystem::path& path, const std::error_code& error)
{
    return { printablePath(path) + ": " + error.message() };
}

// Whether anything, a link included, is at path. Only "no such item" means no: a folder that cannot be
// searched must not pass for an empty one.
bool isPresent(const std::filesystem::path& path, std::error_code& error)
{
    error.clear();
    struct stat status { };
    if (::lstat(path.c_str(), &status) == 0)
        return true;
    if (errno != ENOENT && errno != ENOTDIR)
        error = { errno, std::generic_category() };
    return false;
}

} // namespace

const std::set<std::string, std::less<>>& keptNames()
{
    static const std::set<std::string, std::less<>> names { "save", "kelvanedata", "mods" };
    return names;
}

RemovalResult deletePermanently(const std::filesystem::path& item)
{
    if (auto failure = removeItem(item))
        return describe(failure->path, failure->error);
    return std::nullopt;
}

RemovalResult removeGame(
    const std::filesystem::path& folder, bool all, const Disposal& dispose, const RemovalStep& afterMarker)
{
    // "game/" would make the system look through a link named game; without the slash it is the link.
    std::filesystem::path root = folder;
    while (root.filename().empty() && root.has_relative_path())
        root = root.parent_path();
    struct stat status { };
    if (::lstat(root.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        return describe(root, { errno, std::generic_category() });
    }
    // A root that is a link holds nothing of its own: markers and entries are the target's business.
    bool isLink = S_ISLNK(status.st_mode);
    for (const char* marker : { installedMarkerName, installingMarkerName }) {
        if (isLink)
            break;
        std::filesystem::path path = root / marker;
        std::error_code error;
        if (!isPresent(path, error)) {
            if (error)
                return describe(path, error);
            continue;
        }
        if (auto failed = deletePermanently(path))
            return failed;
    }
    if (afterMarker) {
        if (auto failed = afterMarker())
            return failed;
    }
    if (all)
        return dispose(root);
    if (isLink)
        return describe(root, std::make_error_code(std::errc::not_a_directory));

    std::error_code error;
    std::vector<DirectoryEntry> entries = directoryEntries(root, error);
    if (error)
        return describe(root, error);
    // Listing order is whatever the file system gives; by name, a failed removal leaves the same
    // entries behind every time.
    std::sort(entries.begin(), entries.end(),
        [](const DirectoryEntry& left, const DirectoryEntry& right) { return left.name < right.name; });
    for (const DirectoryEntry& entry : entries) {
        if (isValidUtf8(entry.name) && keptNames().contains(lowercased(entry.name)))
            continue;
        if (auto failed = dispose(root / entry.name))
            return failed;
    }
    return std::nullopt;
}

} // namespace kelvane
