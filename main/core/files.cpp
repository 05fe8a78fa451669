/*
 * Reads whole files up to a limit, replaces a file in one step and lists a folder, all directly on
 * POSIX calls. Failures come back as an empty optional or an error code taken from errno, so errno
 * has to be captured before another call can change it.
 */
#include "core/files.h"

#include "core/file_descriptor.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane {

namespace {

std::error_code lastError() { return { errno, std::generic_category() }; }

bool writeAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        // write() may take only part of the bytes; the loop drops that part and continues with the
        // remainder.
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
    // Checking the open descriptor, not the path, means that the file examined is the one read.
    if (::fstat(file.value, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    std::string contents;
    std::size_t expected = static_cast<std::size_t>(status.st_size);
    contents.reserve(std::min(expected, maxBytes));
    char buffer[65536];
    while (contents.size() < maxBytes) {
        // The size from fstat only guides the reservation; reading goes on to the end or the
        // limit. With maxBytes 70000, a full first read of 65536 leaves 4464 to ask for, and a
        // longer file is cut there without an error.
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

std::error_code replaceFileAtomically(const std::filesystem::path& path, std::string_view contents)
{
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    // The temporary file sits in the target's folder because rename() cannot cross file systems.
    // mkstemp() writes the final name into pattern, which the later calls rely on.
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    FileDescriptor temporary(::mkstemp(pattern.data()));
    if (temporary.value < 0)
        return lastError();

    // The error is captured by the caller before unlink() runs, which could overwrite errno.
    auto fail = [&](std::error_code error) {
        ::unlink(pattern.c_str());
        return error;
    };

    struct stat existing { };
    if (::stat(path.c_str(), &existing) == 0) {
        // mkstemp() creates the file readable by its owner alone, so the mode of the file being
        // replaced is carried over.
        if (::fchmod(temporary.value, existing.st_mode & 07777) != 0)
            return fail(lastError());
    } else {
        // The umask can only be read by setting it, hence the immediate restore. A mask of 022
        // gives a new file the mode 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(temporary.value, 0666 & ~mask);
    }
    // The data is flushed before the rename, so that a crash does not leave the name pointing at
    // contents not yet on disk.
    if (!writeAll(temporary.value, contents) || ::fsync(temporary.value) != 0)
        return fail(lastError());
    if (::rename(pattern.c_str(), path.c_str()) != 0)
        return fail(lastError());
    return {};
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
        // readdir() returns null both at the end and on failure; only errno, cleared beforehand,
        // tells them apart. A failure discards the entries gathered so far.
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
        // Some file systems do not report a type, so it is looked up without following links. A
        // link thus counts as neither folder nor regular file, as does an entry whose lookup
        // fails.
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
