#include "core/mod_install.h"

#include "core/file_descriptor.h"
#include "core/files.h"
#include "core/mod_fix.h"
#include "core/mods_scan.h"
#include "core/platform.h"
#include "core/text.h"
#include "core/tree_removal.h"
#include "core/unicode_text.h"

#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string_view>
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

// A failed write is the system's reason when libarchive has one; otherwise its secure checks refused
// the entry's place.
std::string writeRefusal(archive* writer, const std::string& path)
{
    int number = archive_errno(writer);
    return number > 0 ? systemReason(number) : "its entry " + path + " would land outside the mod";
}

// Runs with the current folder set to the destination: the secure-extraction checks of libarchive judge
// entry names as given, so they must stay relative.
Refusal extractHere(const std::filesystem::path& source, const ArchiveLimits& limits)
{
    Archive reader(archive_read_new());
    Archive writer(archive_write_disk_new());
    if (!reader || !writer)
        return systemReason(ENOMEM);
    archive_read_support_format_zip(reader.get());
    archive_read_support_format_7zip(reader.get());
    archive_write_disk_set_options(writer.get(),
        ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS
            | ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS);
    if (archive_read_open_filename(reader.get(), source.c_str(), 1 << 16) != ARCHIVE_OK)
        return unreadable;
    std::uint64_t written = 0;
    std::size_t count = 0;
    const std::string tooBig = "it unpacks to more than " + sizeText(limits.bytes);
    while (true) {
        archive_entry* entry = nullptr;
        int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            return std::nullopt;
        if (status < ARCHIVE_WARN)
            return unreadable;
        if (++count > limits.entries)
            return "it holds more than " + std::to_string(limits.entries) + " entries";
        const char* name = archive_entry_pathname(entry);
        if (!name || !*name)
            return unreadable;
        std::string path = name;
        if (leavesTree(path))
            return "its entry " + path + " would land outside the mod";
        auto type = archive_entry_filetype(entry);
        if (archive_entry_hardlink(entry) || (type != AE_IFDIR && type != AE_IFREG))
            return "its entry " + path + " is not a plain file or folder";
        // Whatever modes the archive carries, a mod's files are plain data everyone may read.
        archive_entry_set_perm(entry, type == AE_IFDIR ? 0755 : 0644);
        if (type == AE_IFREG && archive_entry_size_is_set(entry)) {
            auto declared = static_cast<std::uint64_t>(std::max<la_int64_t>(archive_entry_size(entry), 0));
            if (declared > limits.bytes - written)
                return tooBig;
        }
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK)
            return writeRefusal(writer.get(), path);
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        // Counted as written, not as declared: a header may lie about the size that follows it.
        while ((status = archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK) {
            if (size > limits.bytes - written)
                return tooBig;
            written += size;
            if (archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK)
                return writeRefusal(writer.get(), path);
        }
        if (status != ARCHIVE_EOF)
            return unreadable;
        if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK)
            return writeRefusal(writer.get(), path);
    }
}

Refusal unpack(const std::filesystem::path& source, const std::filesystem::path& folder, const ArchiveLimits& limits)
{
    FileDescriptor destination(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (destination.value < 0)
        return systemReason(errno);
    Refusal refusal;
    if (std::error_code error
        = platform::runInFolder(destination.value, [&] { refusal = extractHere(source, limits); }))
        return error.message();
    return refusal;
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

ModInstall installMod(const std::filesystem::path& archive, const std::filesystem::path& game, ArchiveLimits limits)
{
    const std::string archiveName = archive.filename().string();
    auto refuse
        = [&](const std::string& reason) { return Failure { "Could not add " + archiveName + ": " + reason + "." }; };
    std::error_code error;
    std::filesystem::path source = std::filesystem::absolute(archive, error);
    if (error)
        return refuse(error.message());
    // Mods may be missing in an installed game; the game folder itself never is made here.
    std::filesystem::path mods = game / "Mods";
    std::filesystem::create_directory(mods, error);
    if (error)
        return refuse(error.message());
    // Hidden, so neither the mod list nor the engine sees a half-written mod.
    std::filesystem::path staging = mods / (".kelvane-adding-" + randomUuid());
    if (::mkdir(staging.c_str(), 0755) != 0)
        return refuse(systemReason(errno));
    auto abandon = [&](const std::string& reason) {
        (void)deletePathPermanently(staging);
        return refuse(reason);
    };
    if (Refusal refusal = unpack(source, staging, limits))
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
