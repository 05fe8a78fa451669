#include "core/files/archive_extraction.h"

#include "core/files/file_descriptor.h"
#include "core/system/platform.h"

#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <fcntl.h>
#include <locale.h>
#include <memory>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane {

namespace {

struct ArchiveFree {
    void operator()(archive* handle) const { archive_free(handle); }
};
using Archive = std::unique_ptr<archive, ArchiveFree>;

// Why an archive was refused: the part of the sentence after "Could not add <archive>: ".
using Refusal = std::optional<std::string>;

std::string unreadable(const ArchivePolicy& policy)
{
    return std::string("it is not a ") + (policy.sevenZip ? ".zip or .7z" : ".zip") + " archive that can be unpacked";
}

std::string sizeText(std::uint64_t bytes)
{
    if (bytes >= (1u << 30) && bytes % (1u << 30) == 0)
        return std::to_string(bytes >> 30) + " GB";
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0)
        return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " bytes";
}

// Judged on the names as the archive gives them, before libarchive's own secure checks run as well.
bool leavesTree(std::string_view path)
{
    if (path.starts_with('/'))
        return true;
    while (!path.empty()) {
        auto slash = path.find('/');
        if (path.substr(0, slash) == "..")
            return true;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return false;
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

// A failed write is the system's reason when libarchive has one; otherwise libarchive's own checks
// refused it, and what they refuse depends on the step: an entry's place, or data beyond its size.
std::string writeRefusal(archive* writer, const std::string& ownReason)
{
    int number = archive_errno(writer);
    return number > 0 ? systemReason(number) : ownReason;
}

std::string outsideRefusal(const std::string& path, const ArchivePolicy& policy)
{
    return "its entry " + path + " would land outside " + policy.tree;
}

// What the entries seen so far add up to, by their headers.
struct Tally {
    std::size_t entries = 0;
    std::uint64_t declaredBytes = 0;
    std::set<std::string> names; // kept only when names must be unique
};

// Everything about an entry that its header alone tells: the name, the type, and what it and the entries
// before it claim to unpack to.
Refusal admit(archive_entry* entry, Tally& tally, const ArchivePolicy& policy)
{
    const ArchiveLimits& limits = policy.limits;
    if (++tally.entries > limits.entries)
        return "it holds more than " + std::to_string(limits.entries) + " entries";
    const char* name = archive_entry_pathname(entry);
    if (!name || !*name)
        return unreadable(policy);
    std::string path = name;
    if (leavesTree(path))
        return outsideRefusal(path, policy);
    auto type = archive_entry_filetype(entry);
    const char* target = type == AE_IFLNK ? archive_entry_symlink(entry) : nullptr;
    bool link = policy.links && target && *target;
    if (archive_entry_hardlink(entry) || (type != AE_IFDIR && type != AE_IFREG && !link))
        return "its entry " + path + " is not a plain file or folder";
    if (policy.uniqueNames && !tally.names.insert(itemName(path)).second)
        return "it names " + path + " twice";
    if (type == AE_IFREG && archive_entry_size_is_set(entry)) {
        auto declared = static_cast<std::uint64_t>(std::max<la_int64_t>(archive_entry_size(entry), 0));
        if (declared > limits.bytes - std::min(tally.declaredBytes, limits.bytes))
            return "it unpacks to more than " + sizeText(limits.bytes);
        tally.declaredBytes += declared;
    }
    return std::nullopt;
}

void setPermissions(archive_entry* entry, const ArchivePolicy& policy)
{
    bool folder = archive_entry_filetype(entry) == AE_IFDIR;
    if (!policy.ownPermissions) {
        archive_entry_set_perm(entry, folder ? 0755 : 0644);
        return;
    }
    // Never set-user-ID, set-group-ID or sticky; a folder its owner cannot enter could not be removed.
    mode_t permissions = archive_entry_perm(entry) & 0777;
    if (archive_entry_filetype(entry) != AE_IFLNK)
        archive_entry_set_perm(entry, folder ? permissions | 0700 : permissions);
}

// Reads the archive from the start of source, which stays open.
Refusal openReader(Archive& reader, int source, const ArchivePolicy& policy)
{
    reader.reset(archive_read_new());
    if (!reader)
        return systemReason(ENOMEM);
    archive_read_support_format_zip(reader.get());
    if (policy.sevenZip)
        archive_read_support_format_7zip(reader.get());
    if (::lseek(source, 0, SEEK_SET) != 0)
        return systemReason(errno);
    if (archive_read_open_fd(reader.get(), source, 1 << 16) != ARCHIVE_OK)
        return unreadable(policy);
    return std::nullopt;
}

// Every header is judged before anything is written: a bomb spread over many entries is refused by the
// sizes it declares, with nothing on disk. Both formats keep their headers together, so this reads no
// file data.
Refusal survey(int source, const ArchivePolicy& policy)
{
    Archive reader;
    if (Refusal refusal = openReader(reader, source, policy))
        return refusal;
    Tally tally;
    while (true) {
        archive_entry* entry = nullptr;
        int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            return std::nullopt;
        if (status < ARCHIVE_WARN)
            return unreadable(policy);
        if (Refusal refusal = admit(entry, tally, policy))
            return refusal;
    }
}

// Runs with the current folder set to the destination: the secure-extraction checks of libarchive judge
// entry names as given, so they must stay relative.
Refusal extractHere(int source, const ArchivePolicy& policy)
{
    if (Refusal refusal = survey(source, policy))
        return refusal;
    Archive reader;
    if (Refusal refusal = openReader(reader, source, policy))
        return refusal;
    Archive writer(archive_write_disk_new());
    if (!writer)
        return systemReason(ENOMEM);
    archive_write_disk_set_options(writer.get(),
        (policy.ownPermissions ? ARCHIVE_EXTRACT_PERM : 0) | ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT
            | ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS);
    const ArchiveLimits& limits = policy.limits;
    std::uint64_t written = 0;
    Tally tally;
    const std::string tooBig = "it unpacks to more than " + sizeText(limits.bytes);
    while (true) {
        archive_entry* entry = nullptr;
        int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            return std::nullopt;
        if (status < ARCHIVE_WARN)
            return unreadable(policy);
        // Judged again: the file may have changed since the survey.
        if (Refusal refusal = admit(entry, tally, policy))
            return refusal;
        std::string path = archive_entry_pathname(entry);
        setPermissions(entry, policy);
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK)
            return writeRefusal(writer.get(), outsideRefusal(path, policy));
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        // Counted as written, not as declared: a header may lie about the size that follows it.
        while ((status = archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK) {
            if (size > limits.bytes - written)
                return tooBig;
            written += size;
            if (archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK)
                return writeRefusal(
                    writer.get(), "the archive is damaged: its entry " + path + " holds more than its header says");
        }
        if (status != ARCHIVE_EOF)
            return unreadable(policy);
        if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK)
            return writeRefusal(writer.get(), outsideRefusal(path, policy));
    }
}

// Entry names are UTF-8 in both formats, and libarchive converts them to the current locale's encoding,
// failing on what that cannot hold (every accented name under the C locale). A UTF-8 locale of the
// unpacking thread's own reads and writes them as they are.
struct Utf8Locale {
    locale_t own = ::newlocale(LC_ALL_MASK, platform::utf8LocaleName, locale_t(0));
    locale_t previous = own ? ::uselocale(own) : locale_t(0);
    Utf8Locale() = default;
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;
    ~Utf8Locale()
    {
        if (own) {
            ::uselocale(previous);
            ::freelocale(own);
        }
    }
};

Failure refusal(const std::string& reason)
{
    return Failure { "The archive cannot be unpacked: " + reason + ".", {}, reason };
}

} // namespace

Result<int> openArchive(const std::filesystem::path& path, const ArchivePolicy& policy)
{
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.value < 0)
        return refusal(unreadable(policy));
    struct stat status { };
    if (::fstat(file.value, &status) != 0 || !S_ISREG(status.st_mode))
        return refusal(S_ISDIR(status.st_mode) ? unreadable(policy) : "it is a pipe, socket or device, not a file");
    int opened = file.value;
    file.value = -1;
    return opened;
}

std::optional<Failure> extractArchive(int source, int folder, const ArchivePolicy& policy)
{
    Refusal refused;
    if (std::error_code error = platform::runInFolder(folder, [&] {
            Utf8Locale utf8;
            refused = extractHere(source, policy);
        }))
        return refusal(error.message());
    if (refused)
        return refusal(*refused);
    return std::nullopt;
}

} // namespace kelvane
