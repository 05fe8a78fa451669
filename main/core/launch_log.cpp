#include "core/launch_log.h"

#include "core/text_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace kelvane {

void prepareLaunchLog(const std::filesystem::path& log)
{
    std::error_code ignored;
    std::filesystem::create_directories(log.parent_path(), ignored);
    int file = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file >= 0)
        ::close(file);
}

std::optional<std::string> launchLogTail(const std::filesystem::path& log)
{
    return readFileTail(log, launchLogTailBytes);
}

} // namespace kelvane
