/*
 * Opens folders and reads, writes and copies files by names looked up in an already open folder. A
 * descriptor from openFolder can be taken further down by openFolderBelow and handed to the file
 * functions, which leave it open. Those that produce a file share replaceIn: the contents go to a
 * temporary file beside the target, which takes the name by rename once written and closed.
 * Descriptor closes what it holds when it ends, so early returns need no cleanup. Failures travel
 * as text, and an empty Failure means success.
 */
#include "beneath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace standin {

namespace {

std::string systemReason(int error) { return std::strerror(error); }

// Why a name that should have been opened could not be: a link or something other than what was wanted is
// named as such, anything else in the system's words.
std::string reasonAt(int folder, const std::string& name, int error, const char* wanted)
{
    struct stat status { };
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        // Tested before the error code, because opening a link with O_DIRECTORY and O_NOFOLLOW
        // fails with ENOTDIR, which would otherwise read as "not a folder".
        if (S_ISLNK(status.st_mode))
            return name + " is a link";
        if ((error == ENOTDIR || error == EISDIR || error == ENXIO || error == EINVAL) && wanted)
            return name + " is not " + wanted;
    }
    return systemReason(error);
}

// Where a new file is written before it takes its name; the process id keeps two runs apart.
std::string temporaryName(const std::string& name)
{
    static unsigned counter = 0;
    // In process 4321 the first temporary for "a.txt" is ".a.txt.standin-4321-0"; the counter
    // keeps files of the same run apart.
    return "." + name + ".standin-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool writeAll(int file, const char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t written = ::write(file, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of nothing leaves errno unset, yet callers build their reason from it.
            if (written == 0)
                errno = EIO;
            return false;
        }
        // A write may take only part: of 100 bytes with 60 written, the next round starts at byte
        // 60 with 40 left.
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Writes a new file through fill and renames it over name; the temporary file goes on any failure.
template <typename Fill> Failure replaceIn(int folder, const std::string& name, Fill fill)
{
    std::string temporary = temporaryName(name);
    // O_EXCL makes an existing file or link at the temporary name an error instead of writing into
    // it.
    Descriptor file(::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!file.valid())
        return systemReason(errno);
    Failure failure = fill(file.get());
    // A file system may report a failed write only when the file is closed.
    if (::close(file.release()) != 0 && !failure)
        failure = systemReason(errno);
    // The rename waits for both fill and close to succeed, so after a failure the name still holds
    // its earlier file.
    if (!failure && ::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0)
        failure = reasonAt(folder, name, errno, nullptr);
    if (failure)
        ::unlinkat(folder, temporary.c_str(), 0);
    return failure;
}

} // namespace

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept
{
    // Assigning to itself must not close the descriptor it is about to keep.
    if (this != &other) {
        if (m_value >= 0)
            ::close(m_value);
        m_value = other.m_value;
        other.m_value = -1;
    }
    return *this;
}

Descriptor::~Descriptor()
{
    if (m_value >= 0)
        ::close(m_value);
}

Descriptor openFolder(const std::filesystem::path& path, Failure& failure)
{
    Descriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    failure = folder.valid() ? Failure() : Failure(systemReason(errno));
    return folder;
}

Descriptor openFolderBelow(int folder, const std::filesystem::path& relative, bool make, Failure& failure)
{
    failure.reset();
    // Walking on a copy leaves the caller's descriptor open; an empty path returns that copy.
    Descriptor current(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    if (!current.valid()) {
        failure = systemReason(errno);
        return current;
    }
    for (const std::filesystem::path& part : relative) {
        std::string name = part.string();
        // "a/./b/" yields the parts "a", ".", "b" and an empty one, and only a and b are opened.
        if (name.empty() || name == ".")
            continue;
        // Refused even where the path would come back inside, as in "a/../b"; with make, a has
        // been created by then and stays.
        if (name == "..") {
            failure = "a path leads out of its folder";
            return Descriptor();
        }
        // EEXIST is no failure yet: the open that follows decides whether what stands there is a
        // folder.
        if (make && ::mkdirat(current.get(), name.c_str(), 0755) != 0 && errno != EEXIST) {
            failure = systemReason(errno);
            return Descriptor();
        }
        // O_NOFOLLOW guards only the last part of a path, which is why the parts are opened one at
        // a time.
        Descriptor next(::openat(current.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid()) {
            failure = reasonAt(current.get(), name, errno, "a folder");
            return Descriptor();
        }
        current = std::move(next);
    }
    return current;
}

Failure writeFileIn(int folder, const std::string& name, std::string_view contents)
{
    return replaceIn(folder, name, [&](int file) -> Failure {
        if (!writeAll(file, contents.data(), contents.size()))
            return systemReason(errno);
        return std::nullopt;
    });
}

Descriptor createFileIn(int folder, const std::string& name, Failure& failure)
{
    Descriptor kept;
    failure = replaceIn(folder, name, [&](int file) -> Failure {
        // The copy outlives replaceIn's close and still refers to the same file after the rename,
        // open for writing.
        kept = Descriptor(::fcntl(file, F_DUPFD_CLOEXEC, 0));
        return kept.valid() ? Failure() : Failure(systemReason(errno));
    });
    // The rename can fail after the copy was made, leaving it on a file that has been unlinked.
    if (failure)
        kept = Descriptor();
    return kept;
}

Failure copyFileIn(int folder, const std::string& name, const std::filesystem::path& source)
{
    // O_NONBLOCK keeps the open from waiting for a writer when the source is a pipe, which the
    // file type check then turns away.
    Descriptor input(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status { };
    if (!input.valid())
        return systemReason(errno);
    if (::fstat(input.get(), &status) != 0)
        return systemReason(errno);
    if (!S_ISREG(status.st_mode))
        return std::string("it is not a file");
    return replaceIn(folder, name, [&](int file) -> Failure {
        char buffer[1 << 16];
        while (true) {
            ssize_t got = ::read(input.get(), buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return systemReason(errno);
            if (got == 0)
                return std::nullopt;
            if (!writeAll(file, buffer, static_cast<std::size_t>(got)))
                return systemReason(errno);
        }
    });
}

std::optional<std::string> readFileIn(
    int folder, const std::string& name, std::size_t limit, Failure& failure, bool* absent)
{
    failure.reset();
    if (absent)
        *absent = false;
    Descriptor file(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid()) {
        // Read before reasonAt, whose own system call may change errno. A missing file sets absent
        // and failure both.
        if (absent)
            *absent = errno == ENOENT;
        failure = reasonAt(folder, name, errno, "a file");
        return std::nullopt;
    }
    struct stat status { };
    if (::fstat(file.get(), &status) != 0) {
        failure = systemReason(errno);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        failure = name + " is not a file";
        return std::nullopt;
    }
    // Turns an oversized file away before reading; one of exactly limit bytes passes.
    if (static_cast<std::uintmax_t>(status.st_size) > limit) {
        failure = systemReason(EFBIG);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[1 << 16];
    while (true) {
        ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            failure = systemReason(errno);
            return std::nullopt;
        }
        if (got == 0)
            return bytes;
        // Counted before appending: with a limit of 100 and 90 bytes held, 10 more fit and 11 are
        // refused.
        if (bytes.size() + static_cast<std::size_t>(got) > limit) {
            failure = systemReason(EFBIG); // it grew while being read
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

} // namespace standin
