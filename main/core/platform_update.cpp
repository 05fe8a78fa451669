#include "core/platform_update.h"

#if defined(__APPLE__)

#include "core/process_run.h"

namespace kelvane::platform {

bool unpackPackage(const std::filesystem::path& package, const std::filesystem::path& folder)
{
    return run("/usr/bin/ditto", { "-x", "-k", package.string(), folder.string() }) == 0;
}

bool codeSignatureIsIntact(const std::filesystem::path& bundle)
{
    return run("/usr/bin/codesign", { "--verify", "--deep", "--strict", bundle.string() }) == 0;
}

} // namespace kelvane::platform

#else

#include "core/bundle_seal.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <memory>
#include <sched.h>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace kelvane::platform {

namespace {

struct ArchiveFree {
    void operator()(archive* reader) const { archive_free(reader); }
};
using Archive = std::unique_ptr<archive, ArchiveFree>;

// Whether a link at entryPath (relative to the folder) pointing at target resolves inside the folder,
// judged on the names alone: the links that can exist there are all checked the same way.
bool linkStaysInside(std::string_view entryPath, std::string_view target)
{
    if (target.empty() || target.front() == '/')
        return false;
    long depth = 0;
    auto walk = [&depth](std::string_view path, bool lastIsName) {
        while (!path.empty()) {
            auto slash = path.find('/');
            auto part = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
            if (lastIsName && path.empty())
                return true; // the link's own name is not a folder it resolves from
            if (part == "..") {
                if (--depth < 0)
                    return false;
            } else if (!part.empty() && part != ".") {
                ++depth;
            }
        }
        return true;
    };
    return walk(entryPath, true) && walk(target, false);
}

bool acceptEntry(archive_entry* entry)
{
    const char* path = archive_entry_pathname(entry);
    if (!path || !*path || archive_entry_hardlink(entry))
        return false;
    mode_t permissions = archive_entry_perm(entry) & 0777;
    switch (archive_entry_filetype(entry)) {
    case AE_IFDIR:
        // A folder its owner cannot enter would leave the work folder impossible to remove.
        archive_entry_set_perm(entry, permissions | 0700);
        return true;
    case AE_IFREG:
        archive_entry_set_perm(entry, permissions); // never set-user-ID, set-group-ID or sticky
        return true;
    case AE_IFLNK: {
        const char* target = archive_entry_symlink(entry);
        return target && linkStaysInside(path, target);
    }
    default:
        return false;
    }
}

// Runs with the current folder set to the destination: the secure-extraction checks of libarchive
// judge entry names as given, so they must stay relative.
bool extractHere(const std::filesystem::path& package)
{
    Archive reader(archive_read_new());
    Archive writer(archive_write_disk_new());
    if (!reader || !writer)
        return false;
    archive_read_support_format_zip(reader.get());
    archive_write_disk_set_options(writer.get(),
        ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS
            | ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS);
    if (archive_read_open_filename(reader.get(), package.c_str(), 1 << 16) != ARCHIVE_OK)
        return false;
    while (true) {
        archive_entry* entry = nullptr;
        int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            return true;
        if (status != ARCHIVE_OK || !acceptEntry(entry))
            return false;
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK)
            return false;
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        while ((status = archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK) {
            if (archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK)
                return false;
        }
        if (status != ARCHIVE_EOF || archive_write_finish_entry(writer.get()) != ARCHIVE_OK)
            return false;
    }
}

} // namespace

bool unpackPackage(const std::filesystem::path& package, const std::filesystem::path& folder)
{
    std::error_code error;
    auto absolutePackage = std::filesystem::absolute(package, error);
    if (error)
        return false;
    bool unpacked = false;
    // A thread of its own with a current folder of its own: changing the process's current folder
    // would move it under every other thread.
    std::thread worker([&] {
        if (::unshare(CLONE_FS) != 0)
            return;
        int destination = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (destination < 0)
            return;
        bool entered = ::fchdir(destination) == 0;
        ::close(destination);
        unpacked = entered && extractHere(absolutePackage);
    });
    worker.join();
    return unpacked;
}

bool codeSignatureIsIntact(const std::filesystem::path& bundle) { return sealIsIntact(bundle); }

} // namespace kelvane::platform

#endif
