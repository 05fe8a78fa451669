#include "core/files/text_file.h"

#include "core/files/files.h"
#include "core/text/text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane {

namespace {

void tell(std::error_code* why, std::errc reason)
{
    if (why)
        *why = std::make_error_code(reason);
}

} // namespace

std::optional<std::string> readSmallFile(const std::filesystem::path& path, std::size_t limit, std::error_code* why)
{
    if (why)
        why->clear();
    // One byte past the limit is enough to tell a file that is too large.
    auto bytes = readFile(path, limit + 1);
    if (bytes && bytes->size() > limit) {
        tell(why, std::errc::file_too_large);
        return std::nullopt;
    }
    if (!bytes) {
        // stat follows links, so a link that leads nowhere counts as nothing there.
        struct stat status { };
        if (::stat(path.c_str(), &status) != 0)
            tell(why, std::errc::no_such_file_or_directory);
        else if (!S_ISREG(status.st_mode))
            tell(why, std::errc::invalid_argument);
        else
            tell(why, std::errc::permission_denied);
    }
    return bytes;
}

std::optional<std::string> readUtf8File(const std::filesystem::path& path, std::size_t limit, std::error_code* why)
{
    auto text = readSmallFile(path, limit, why);
    if (text && !isValidUtf8(*text)) {
        tell(why, std::errc::illegal_byte_sequence);
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> readFileTail(const std::filesystem::path& path, std::size_t limit)
{
    // O_NONBLOCK keeps a fifo in place of the file from hanging the open; only regular files are read.
    int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0)
        return std::nullopt;
    struct stat status { };
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(file);
        return std::nullopt;
    }
    auto size = static_cast<std::size_t>(status.st_size);
    off_t start = size > limit ? static_cast<off_t>(size - limit) : 0;
    std::string bytes(std::min(size, limit), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        ssize_t got = ::pread(file, bytes.data() + filled, bytes.size() - filled, start + static_cast<off_t>(filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(file);
            return std::nullopt;
        }
        if (got == 0)
            break; // the file shrank meanwhile
        filled += static_cast<std::size_t>(got);
    }
    ::close(file);
    bytes.resize(filled);
    if (start > 0) {
        // The first piece is the end of a line that began before the tail: half a line could pass for
        // another one, and its first bytes may be half a character.
        std::size_t feed = bytes.find('\n');
        bytes.erase(0, feed == std::string::npos ? bytes.size() : feed + 1);
    }
    return bytes;
}

} // namespace kelvane
