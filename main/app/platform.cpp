#include "app/platform.h"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>

namespace kelvane::platform {

const char* const quarantineTool = "/usr/bin/xattr";

QStringList quarantineArguments(const std::filesystem::path& bundle)
{
    return { "-dr", "com.apple.quarantine", QString::fromStdString(bundle.string()) };
}

#if defined(__APPLE__)
Command relaunchCommand(const std::filesystem::path& bundle)
{
    return { "/bin/sh", { "-c", "sleep 1; /usr/bin/open \"$0\"", QString::fromStdString(bundle.string()) } };
}

std::error_code exchangePaths(const std::filesystem::path& first, const std::filesystem::path& second)
{
    if (::renamex_np(first.c_str(), second.c_str(), RENAME_SWAP) != 0)
        return { errno, std::generic_category() };
    return {};
}
#else
Command relaunchCommand(const std::filesystem::path& bundle)
{
    return { "/bin/sh", { "-c", "sleep 1; exec \"$0/Contents/Linux/Launcher\"", QString::fromStdString(bundle.string()) } };
}

std::error_code exchangePaths(const std::filesystem::path& first, const std::filesystem::path& second)
{
    if (::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) != 0)
        return { errno, std::generic_category() };
    return {};
}
#endif

} // namespace kelvane::platform
