#pragma once

#include "core/text/failure.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

// Deleting a file or a whole folder tree for good, every step relative to an open folder, so that nothing
// renamed or swapped for a link while it runs can lead it outside what it was given.
namespace kelvane {

// The failure "path: reason", with the control bytes a name may hold escaped so that the text stays one line.
Failure removalFailure(const std::filesystem::path& path, const std::error_code& reason);

// Which file an entry is, whatever it is called meanwhile.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// One entry of an open folder, as a step of a removal found it.
struct RemovalItem {
    int folder = -1; // an open descriptor of the folder that holds it, owned by the caller
    std::string name; // its name in that folder
    std::filesystem::path path; // the same entry as a path: for messages, and for a disposal that needs a path
    FileIdentity identity; // what name was when the entry was found
};

// The identity of name in folder, not following a link; nothing, with errno set, when it cannot be seen.
std::optional<FileIdentity> identityAt(int folder, const char* name);

// Whether item is still what its name names: a failure when the name now names another entry ("Stale file
// handle") or cannot be looked at, and when it is "." or ".." ("Invalid argument"), which name no entry of
// their own; otherwise present tells whether anything is there.
std::optional<Failure> checkItem(const RemovalItem& item, bool& present);

// Deletes item for good: a folder with everything in it, a link as a link. Every step goes through an open
// descriptor and no link is ever followed, so only what was inside item can go, whatever is renamed
// meanwhile. The walk keeps one folder open at a time and a name per level, so any depth the file system
// allows is handled in memory that grows with it. Checked with checkItem first; nothing there is a success.
// The first failure stops it and names the item deep inside that could not go; what was deleted by then
// stays deleted.
std::optional<Failure> deletePermanently(const RemovalItem& item);

// The same for what path names now, for a caller that made the item itself; a parent that cannot be
// opened is a failure naming path.
std::optional<Failure> deletePathPermanently(const std::filesystem::path& path);

} // namespace kelvane
