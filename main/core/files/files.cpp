#include "core/files/files.h"

#include "core/files/file_descriptor.h"
#include "core/system/platform.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane {

namespace {

std::error_code lastError() { return { errno, std::generic_category() }; }

bool writeAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

} // namespace

std::optional<std::string> readFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    // O_NONBLOCK keeps a fifo in place of the file from hanging the open; only regular files are read.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.value < 0)
        return std::nullopt;
    struct stat status { };
    if (::fstat(file.value, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    std::string contents;
    std::size_t expected = static_cast<std::size_t>(status.st_size);
    contents.reserve(std::min(expected, maxBytes));
    char buffer[65536];
    while (contents.size() < maxBytes) {
        std::size_t wanted = std::min(sizeof buffer, maxBytes - contents.size());
        ssize_t got = ::read(file.value, buffer, wanted);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            break;
        contents.append(buffer, static_cast<size_t>(got));
    }
    return contents;
}

std::optional<std::vector<std::string>> entryNames(int folder)
{
    // Its own descriptor for the stream, which closes it: folder may be one opened only to walk through.
    int copy = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (copy < 0)
        return std::nullopt;
    DIR* directory = ::fdopendir(copy);
    if (!directory) {
        int failure = errno;
        ::close(copy);
        errno = failure;
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (true) {
        errno = 0;
        dirent* entry = ::readdir(directory);
        if (!entry)
            break;
        std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    int failure = errno;
    ::closedir(directory);
    if (failure != 0) {
        errno = failure;
        return std::nullopt;
    }
    return names;
}

namespace {

// Our temporary files are "." + the file's name + this + six letters or digits; nobody else's file needs
// to look like that, so what does can be taken for a leftover of a write that was killed.
constexpr std::string_view temporaryMark = ".kelvane-";
constexpr std::size_t temporaryLetters = 6;

std::string temporaryName(const std::string& name)
{
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[temporaryLetters] = {};
    ::arc4random_buf(random, sizeof random);
    std::string result = "." + name + std::string(temporaryMark);
    for (unsigned char byte : random)
        result += alphabet[byte % alphabet.size()];
    return result;
}

bool isTemporaryOf(std::string_view entry, const std::string& name)
{
    std::string prefix = "." + name + std::string(temporaryMark);
    if (entry.size() != prefix.size() + temporaryLetters || !entry.starts_with(prefix))
        return false;
    return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(),
        [](unsigned char letter) { return std::isalnum(letter) != 0; });
}

// A writer holds its temporary file locked from before it has a name until it is renamed, so one that can
// be locked belongs to a write that died.
void removeLeftovers(int folder, const std::string& name)
{
    for (const std::string& entry : entryNames(folder).value_or(std::vector<std::string> {})) {
        if (!isTemporaryOf(entry, name))
            continue;
        FileDescriptor file(::openat(folder, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status { };
        if (file.value >= 0 && ::fstat(file.value, &status) == 0 && S_ISREG(status.st_mode)
            && ::flock(file.value, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folder, entry.c_str(), 0);
    }
}

// Gives the unnamed file written at descriptor a fresh temporary name in folder.
std::error_code linkUnderTemporaryName(int descriptor, int folder, const std::string& name, std::string& linked)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        linked = temporaryName(name);
        if (platform::nameUnnamedFile(descriptor, folder, linked.c_str()) == 0)
            return {};
        if (errno != EEXIST)
            return lastError();
    }
    return lastError();
}

// A new file under a fresh temporary name in folder, or -1 with errno set.
int createUnderTemporaryName(int folder, const std::string& name, std::string& created)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = temporaryName(name);
        int file = ::openat(folder, created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (file >= 0 || errno != EEXIST)
            return file;
    }
    return -1;
}

} // namespace

namespace {

std::error_code replaceInFolder(const std::filesystem::path& path, std::string_view contents)
{
    std::filesystem::path parent = path.parent_path();
    std::string name = path.filename().string();
    // Writing in a folder needs its write and search rights, not its read right.
    FileDescriptor folder(
        ::open(parent.empty() ? "." : parent.c_str(), platform::searchOnly | O_DIRECTORY | O_CLOEXEC));
    if (folder.value < 0)
        return lastError();
    removeLeftovers(folder.value, name);

    // Unnamed where the file system allows it, so that a write killed before the rename leaves nothing.
    std::string named;
    FileDescriptor temporary(platform::openUnnamedFile(folder.value, 0600));
    if (temporary.value < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return lastError();
        temporary.reset(createUnderTemporaryName(folder.value, name, named));
        if (temporary.value < 0)
            return lastError();
    }
    auto fail = [&](std::error_code error) {
        if (!named.empty())
            ::unlinkat(folder.value, named.c_str(), 0);
        return error;
    };
    if (::flock(temporary.value, LOCK_EX) != 0)
        return fail(lastError());

    // Only a regular file hands on its permissions: a link's would be those of the file it names, which
    // the new file replaces the link rather than becomes.
    struct stat existing { };
    mode_t mode = 0;
    if (::fstatat(folder.value, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(existing.st_mode)) {
        mode = existing.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(temporary.value, mode) != 0 || !writeAll(temporary.value, contents) || ::fsync(temporary.value) != 0)
        return fail(lastError());
    // A link cannot replace a file, so even the unnamed file is renamed into place from a temporary name;
    // a write killed between the two steps leaves that name, which the next write of the file removes.
    if (named.empty()) {
        if (auto error = linkUnderTemporaryName(temporary.value, folder.value, name, named))
            return error;
    }
    if (::renameat(folder.value, named.c_str(), folder.value, name.c_str()) != 0)
        return fail(lastError());
    return {};
}

} // namespace

std::optional<Failure> replaceFileAtomically(const std::filesystem::path& path, std::string_view contents)
{
    if (std::error_code error = replaceInFolder(path, contents))
        return Failure { path.string() + ": " + error.message(), path, error.message() };
    return std::nullopt;
}

std::vector<DirectoryEntry> directoryEntries(const std::filesystem::path& folder)
{
    std::error_code ignored;
    return directoryEntries(folder, ignored);
}

std::vector<DirectoryEntry> directoryEntries(const std::filesystem::path& folder, std::error_code& error)
{
    error.clear();
    std::vector<DirectoryEntry> entries;
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) {
        error = lastError();
        return entries;
    }
    int folderDescriptor = ::dirfd(directory);
    while (true) {
        errno = 0;
        dirent* entry = ::readdir(directory);
        if (!entry) {
            if (errno != 0) {
                error = lastError();
                entries.clear();
            }
            break;
        }
        std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        DirectoryEntry item { std::string(name) };
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat status { };
            if (::fstatat(folderDescriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : DT_LNK;
        }
        item.isDirectory = type == DT_DIR;
        item.isRegularFile = type == DT_REG;
        entries.push_back(std::move(item));
    }
    ::closedir(directory);
    return entries;
}

} // namespace kelvane
