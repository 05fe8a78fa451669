#include "core/platform_update.h"

#include "core/process_run.h"

#include <cerrno>
#include <fcntl.h>

namespace kelvane::platform {

// Its status does not matter: a bundle without the mark, or a system without the tool, is fine.
void clearQuarantine(const std::filesystem::path& bundle)
{
    run("/usr/bin/xattr", { "-dr", "com.apple.quarantine", bundle.string() });
}

} // namespace kelvane::platform

#if defined(__APPLE__)

namespace kelvane::platform {

bool unpackPackage(const std::filesystem::path& package, const std::filesystem::path& folder, std::uint64_t)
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
#include "core/file_descriptor.h"
#include "core/files.h"
#include "core/platform.h"

#include <archive.h>
#include <archive_entry.h>
#include <linux/openat2.h>
#include <memory>
#include <set>
#include <string_view>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace kelvane::platform {

namespace {

struct ArchiveFree {
    void operator()(archive* reader) const { archive_free(reader); }
};
using Archive = std::unique_ptr<archive, ArchiveFree>;

Archive openPackage(const std::filesystem::path& package)
{
    Archive reader(archive_read_new());
    if (!reader)
        return nullptr;
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_filename(reader.get(), package.c_str(), 1 << 16) != ARCHIVE_OK)
        return nullptr;
    return reader;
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
        return target && *target;
    }
    default:
        return false;
    }
}

// The item an entry names, without the empty and "." parts that name it just as well.
std::string itemName(std::string_view path)
{
    std::string name;
    while (!path.empty()) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (!name.empty())
            name += '/';
        name += part;
    }
    return name;
}

// Reads the headers alone, so that nothing is written for a package that declares too much or names an
// item twice (the last of two would silently win).
bool headersAreAcceptable(const std::filesystem::path& package, std::uint64_t maximumBytes)
{
    Archive reader = openPackage(package);
    if (!reader)
        return false;
    std::set<std::string> names;
    std::uint64_t declared = 0;
    while (true) {
        archive_entry* entry = nullptr;
        int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            return true;
        if (status != ARCHIVE_OK || !acceptEntry(entry)
            || !names.insert(itemName(archive_entry_pathname(entry))).second)
            return false;
        la_int64_t size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
        if (size < 0 || static_cast<std::uint64_t>(size) > maximumBytes - declared)
            return false;
        declared += static_cast<std::uint64_t>(size);
    }
}

// Runs with the current folder set to the destination: the secure-extraction checks of libarchive
// judge entry names as given, so they must stay relative. The bytes are counted as they are written,
// since an entry can expand beyond what it declares.
bool extractHere(const std::filesystem::path& package, std::uint64_t maximumBytes)
{
    Archive reader = openPackage(package);
    Archive writer(archive_write_disk_new());
    if (!reader || !writer)
        return false;
    archive_write_disk_set_options(writer.get(),
        ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS
            | ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS);
    std::uint64_t written = 0;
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
            if (size > maximumBytes - written)
                return false;
            written += size;
            if (archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK)
                return false;
        }
        if (status != ARCHIVE_EOF || archive_write_finish_entry(writer.get()) != ARCHIVE_OK)
            return false;
    }
}

// Whether the system, resolving every link on the way, reaches an existing item at path without leaving
// the folder open as root.
bool reachesBeneath(int root, const std::string& path)
{
    open_how how {};
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    int item = static_cast<int>(::syscall(SYS_openat2, root, path.c_str(), &how, sizeof how));
    if (item < 0)
        return false;
    ::close(item);
    return true;
}

// Judged on the unpacked tree rather than on the text of each target: a chain of links can lead out
// where every single target looks as if it stays inside.
bool linksStayInside(const std::filesystem::path& folder)
{
    std::error_code error;
    for (const auto& top : directoryEntries(folder, error)) {
        if (top.isRegularFile)
            continue;
        if (!top.isDirectory)
            return false;
        auto topPath = folder / top.name;
        int root = ::open(topPath.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (root < 0)
            return false;
        std::vector<std::string> folders { "" };
        bool inside = true;
        while (inside && !folders.empty()) {
            std::string relative = std::move(folders.back());
            folders.pop_back();
            std::error_code listing;
            for (const auto& entry : directoryEntries(topPath / relative, listing)) {
                std::string path = relative.empty() ? entry.name : relative + "/" + entry.name;
                if (entry.isDirectory)
                    folders.push_back(std::move(path));
                else if (!entry.isRegularFile && !reachesBeneath(root, path))
                    inside = false;
            }
            inside = inside && !listing;
        }
        ::close(root);
        if (!inside)
            return false;
    }
    return !error;
}

} // namespace

bool unpackPackage(
    const std::filesystem::path& package, const std::filesystem::path& folder, std::uint64_t maximumBytes)
{
    std::error_code error;
    auto absolutePackage = std::filesystem::absolute(package, error);
    if (error || !headersAreAcceptable(absolutePackage, maximumBytes))
        return false;
    FileDescriptor destination(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (destination.value < 0)
        return false;
    bool unpacked = false;
    if (platform::runInFolder(destination.value, [&] { unpacked = extractHere(absolutePackage, maximumBytes); }))
        return false;
    return unpacked && linksStayInside(folder);
}

bool codeSignatureIsIntact(const std::filesystem::path& bundle) { return sealIsIntact(bundle); }

} // namespace kelvane::platform

#endif
