#include "core/launch_log.h"

#include "core/files.h"
#include "core/text_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace kelvane {

FileDescriptor openFreshLaunchLog(const std::filesystem::path& log, std::error_code& error)
{
    std::error_code ignored;
    std::filesystem::create_directories(log.parent_path(), ignored);
    // A new file takes the log's name rather than the old one being emptied: a link in its place would
    // empty the file it names, and a fifo would hold the open until someone reads it.
    error = replaceFileAtomically(log, "");
    if (error)
        return FileDescriptor();
    FileDescriptor file(::open(log.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status { };
    if (file.value < 0 || ::fstat(file.value, &status) != 0) {
        error = { errno, std::generic_category() };
        return FileDescriptor();
    }
    // Something put in its place between the two steps.
    if (!S_ISREG(status.st_mode)) {
        error = std::make_error_code(std::errc::invalid_argument);
        return FileDescriptor();
    }
    return file;
}

std::optional<std::string> launchLogTail(const std::filesystem::path& log)
{
    return readFileTail(log, launchLogTailBytes);
}

} // namespace kelvane
