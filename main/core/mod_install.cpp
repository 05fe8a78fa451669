#include "core/mod_install.h"

#include "core/file_descriptor.h"
#include "core/files.h"
#include "core/mod_fix.h"
#include "core/mods_ini.h"
#include "core/mods_scan.h"
#include "core/platform.h"
#include "core/text.h"
#include "core/tree_removal.h"
#include "core/unicode_text.h"

#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <fcntl.h>
#include <locale.h>
#include <memory>
#include <optional>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane {

namespace {

struct ArchiveFree {
    void operator()(archive* handle) const { archive_free(handle); }
};
using Archive = std::unique_ptr<archive, ArchiveFree>;

// Why an archive was not added: the part of the sentence after "Could not add <archive>: ".
using Refusal = std::optional<std::string>;

const char* const unreadable = "it is not a .zip or .7z archive that can be unpacked";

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

// A failed write is the system's reason when libarchive has one; otherwise libarchive's own checks
// refused it, and what they refuse depends on the step: an entry's place, or data beyond its size.
std::string writeRefusal(archive* writer, const std::string& ownReason)
{
    int number = archive_errno(writer);
    return number > 0 ? systemReason(number) : ownReason;
}

std::string outsideRefusal(const std::string& path) { return "its entry " + path + " would land outside the mod"; }

// What the entries seen so far add up to, by their headers.
struct Tally {
    std::size_t entries = 0;
    std::uint64_t declaredBytes = 0;
};

// Everything about an entry that its header alone tells: the name, the type, and what it and the entries
// before it claim to unpack to.
Refusal admit(archive_entry* entry, Tally& tally, const ArchiveLimits& limits)
{
    if (++tally.entries > limits.entries)
        return "it holds more than " + std::to_string(limits.entries) + " entries";
    const char* name = archive_entry_pathname(entry);
    if (!name || !*name)
        return unreadable;
    std::string path = name;
    if (leavesTree(path))
        return outsideRefusal(path);
    auto type = archive_entry_filetype(entry);
    if (archive_entry_hardlink(entry) || (type != AE_IFDIR && type != AE_IFREG))
        return "its entry " + path + " is not a plain file or folder";
    if (type == AE_IFREG && archive_entry_size_is_set(entry)) {
        auto declared = static_cast<std::uint64_t>(std::max<la_int64_t>(archive_entry_size(entry), 0));
        if (declared > limits.bytes - tally.declaredBytes)
            return "it unpacks to more than " + sizeText(limits.bytes);
        tally.declaredBytes += declared;
    }
    return std::nullopt;
}

// Reads the archive from the start of source, which stays open.
Refusal openReader(Archive& reader, int source)
{
    reader.reset(archive_read_new());
    if (!reader)
        return systemReason(ENOMEM);
    archive_read_support_format_zip(reader.get());
    archive_read_support_format_7zip(reader.get());
    if (::lseek(source, 0, SEEK_SET) != 0)
        return systemReason(errno);
    if (archive_read_open_fd(reader.get(), source, 1 << 16) != ARCHIVE_OK)
        return unreadable;
    return std::nullopt;
}

// Every header is judged before anything is written: a bomb spread over many entries is refused by the
// sizes it declares, with nothing on disk. Both formats keep their headers together, so this reads no
// file data.
Refusal survey(int source, const ArchiveLimits& limits)
{
    Archive reader;
    if (Refusal refusal = openReader(reader, source))
        return refusal;
    Tally tally;
    while (true) {
        archive_entry* entry = nullptr;
        int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            return std::nullopt;
        if (status < ARCHIVE_WARN)
            return unreadable;
        if (Refusal refusal = admit(entry, tally, limits))
            return refusal;
    }
}

// Runs with the current folder set to the destination: the secure-extraction checks of libarchive judge
// entry names as given, so they must stay relative.
Refusal extractHere(int source, const ArchiveLimits& limits)
{
    if (Refusal refusal = survey(source, limits))
        return refusal;
    Archive reader;
    if (Refusal refusal = openReader(reader, source))
        return refusal;
    Archive writer(archive_write_disk_new());
    if (!writer)
        return systemReason(ENOMEM);
    archive_write_disk_set_options(writer.get(),
        ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS
            | ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS);
    std::uint64_t written = 0;
    Tally tally;
    const std::string tooBig = "it unpacks to more than " + sizeText(limits.bytes);
    while (true) {
        archive_entry* entry = nullptr;
        int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            return std::nullopt;
        if (status < ARCHIVE_WARN)
            return unreadable;
        // Judged again: the file may have changed since the survey.
        if (Refusal refusal = admit(entry, tally, limits))
            return refusal;
        std::string path = archive_entry_pathname(entry);
        // Whatever modes the archive carries, a mod's files are plain data everyone may read.
        archive_entry_set_perm(entry, archive_entry_filetype(entry) == AE_IFDIR ? 0755 : 0644);
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK)
            return writeRefusal(writer.get(), outsideRefusal(path));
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
            return unreadable;
        if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK)
            return writeRefusal(writer.get(), outsideRefusal(path));
    }
}

// Entry names are UTF-8 in both formats, and libarchive converts them to the current locale's encoding,
// failing on what that cannot hold (every accented name under the C locale). A UTF-8 locale of the
// unpacking thread's own reads and writes them as they are.
struct Utf8Locale {
    locale_t own = ::newlocale(LC_ALL_MASK, "C.UTF-8", locale_t(0));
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

Refusal unpack(int source, int folder, const ArchiveLimits& limits)
{
    Refusal refusal;
    if (std::error_code error = platform::runInFolder(folder, [&] {
            Utf8Locale utf8;
            refusal = extractHere(source, limits);
        }))
        return error.message();
    return refusal;
}

// The archive, opened without waiting: opening a fifo for reading would wait for a writer that may never
// come. Only a regular file is read at all.
std::variant<int, std::string> openArchive(const std::filesystem::path& path)
{
    int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return std::string(unreadable);
    struct stat status { };
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(file);
        return std::string(S_ISDIR(status.st_mode) ? unreadable : "it is a pipe, socket or device, not a file");
    }
    return file;
}

const std::string stagingPrefix = ".kelvane-adding-";

// A live install holds its staging folder locked from just after making it until it is gone, so a staging
// folder that can be locked belongs to an install that died.
void sweepAbandonedStaging(int mods, const std::filesystem::path& modsPath)
{
    for (const std::string& name : entryNames(mods).value_or(std::vector<std::string> {})) {
        if (!name.starts_with(stagingPrefix))
            continue;
        FileDescriptor staging(::openat(mods, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat status { };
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
        if (::mkdirat(mods, name.c_str(), 0755) != 0)
            return errno;
        lock.reset(::openat(mods, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (lock.value < 0)
            continue;
        if (::flock(lock.value, LOCK_EX) != 0)
            return errno;
        struct stat held { };
        struct stat named { };
        if (::fstat(lock.value, &held) == 0 && ::fstatat(mods, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return std::nullopt;
    }
    return EAGAIN;
}

bool holdsFiles(const std::vector<ModFolderEntry>& entries)
{
    for (const ModFolderEntry& entry : entries) {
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
    if (folder.value >= 0)
        sweepAbandonedStaging(folder.value, mods);
}

ModInstall installMod(const std::filesystem::path& archive, const std::filesystem::path& game, ArchiveLimits limits)
{
    const std::string archiveName = archive.filename().string();
    auto refuse
        = [&](const std::string& reason) { return Failure { "Could not add " + archiveName + ": " + reason + "." }; };
    auto opened = openArchive(archive);
    if (const auto* reason = std::get_if<std::string>(&opened))
        return refuse(*reason);
    FileDescriptor source(std::get<int>(opened));
    // Mods may be missing in an installed game; the game folder itself never is made here.
    std::filesystem::path mods = game / "Mods";
    std::error_code error;
    std::filesystem::create_directory(mods, error);
    if (error)
        return refuse(error.message());
    FileDescriptor modsFolder(::open(mods.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (modsFolder.value < 0)
        return refuse(systemReason(errno));
    sweepAbandonedStaging(modsFolder.value, mods);
    // Hidden, so neither the mod list nor the engine sees a half-written mod.
    std::string stagingName;
    FileDescriptor stagingLock;
    if (std::optional<int> failure = makeStaging(modsFolder.value, stagingName, stagingLock))
        return refuse(systemReason(*failure));
    std::filesystem::path staging = mods / stagingName;
    auto abandon = [&](const std::string& reason) {
        (void)deletePathPermanently(staging);
        return refuse(reason);
    };
    if (Refusal refusal = unpack(source.value, stagingLock.value, limits))
        return abandon(*refusal);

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
    for (const DirectoryEntry& existing : directoryEntries(mods)) {
        if (existing.name != staging.filename() && equalIgnoringCase(existing.name, name))
            return abandon("a mod named " + existing.name + " already exists");
    }
    std::filesystem::path target = mods / name;
    if (std::error_code error = platform::renameNoReplace(AT_FDCWD, unpacked.c_str(), AT_FDCWD, target.c_str()))
        return abandon(error == std::errc::file_exists ? "a mod named " + name + " already exists" : error.message());
    if (unpacked != staging)
        (void)deletePathPermanently(staging);
    return name;
}

} // namespace kelvane
