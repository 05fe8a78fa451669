#pragma once

#include "core/text/failure.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

// Unpacking an archive from outside into a folder of our own, refusing whatever could reach beyond it.
namespace kelvane {

// What an archive may unpack to before it counts as hostile (a zip bomb).
struct ArchiveLimits {
    std::uint64_t bytes = std::uint64_t(2) << 30; // of file contents, by what headers declare and what is written
    std::size_t entries = 100000;
};

// What an archive may hold, and how its entries land.
struct ArchivePolicy {
    const char* tree = "the folder"; // what the archive unpacks to, as refusals name it
    bool sevenZip = false; // .7z is read besides .zip
    bool links = false; // symbolic links with a target are unpacked, not refused
    // The archive's own permissions, without set-ID and sticky bits and with folders their owner can enter;
    // otherwise folders are 0755 and files 0644, plain data everyone may read.
    bool ownPermissions = false;
    bool uniqueNames = false; // two entries naming the same item are refused (the last would silently win)
    ArchiveLimits limits = {};
};

// The archive at path opened for reading without waiting (a fifo would wait for a writer that may never
// come): a descriptor the caller closes, or the refusal when it cannot be opened or is not a regular file.
Result<int> openArchive(const std::filesystem::path& path, const ArchivePolicy& policy);

// Unpacks the archive open at source into the open folder. Every header is judged before anything is
// written, and again as it is written; refused are an unreadable archive, more entries or bytes than the
// limits, an empty name, an entry outside the archive's own tree (absolute, with "..", through a link), a
// hard link, anything but a folder, a regular file or (when allowed) a link, and a name given twice when
// names must be unique. Entry names are read as UTF-8 whatever the locale. The failure's reason is the
// refusal as the part of a sentence that follows "Could not add Hats.zip: "; what was unpacked before it
// stays for the caller to remove. The process's current folder is never changed.
std::optional<Failure> extractArchive(int source, int folder, const ArchivePolicy& policy);

} // namespace kelvane
