#include "core/game/launch_log.h"

#include "core/files/files.h"
#include "core/files/text_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace kelvane {

FileDescriptor openFreshLaunchLog(const std::filesystem::path& log, std::optional<Failure>& failure)
{
    auto fail = [&](int number) {
        failure = Failure { log.string() + ": " + systemReason(number), log, systemReason(number) };
        return FileDescriptor();
    };
    std::error_code ignored;
    std::filesystem::create_directories(log.parent_path(), ignored);
    // A new file takes the log's name rather than the old one being emptied: a link in its place would
    // empty the file it names, and a fifo would hold the open until someone reads it.
    failure = replaceFileAtomically(log, "");
    if (failure)
        return FileDescriptor();
    FileDescriptor file(::open(log.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status { };
    if (file.value < 0 || ::fstat(file.value, &status) != 0)
        return fail(errno);
    // Something put in its place between the two steps.
    if (!S_ISREG(status.st_mode))
        return fail(EINVAL);
    return file;
}

std::optional<std::string> launchLogTail(const std::filesystem::path& log)
{
    return readFileTail(log, launchLogTailBytes);
}

} // namespace kelvane
