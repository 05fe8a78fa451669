#include "app/platform.h"

#include "app/qt_conversions.h"

#include <QDir>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace kelvane::platform {

const char* const quarantineTool = "/usr/bin/xattr";

std::vector<std::string> quarantineArguments(const std::filesystem::path& bundle)
{
    return { "-dr", "com.apple.quarantine", bundle.string() };
}

#if defined(__APPLE__)
void enlargeOutputPipe() { }

std::optional<QString> trashProblem() { return std::nullopt; }

Command relaunchCommand(const std::filesystem::path& bundle)
{
    return { "/bin/sh", { "-c", "sleep 1; /usr/bin/open \"$0\"", toQString(bundle) } };
}

std::error_code exchangePaths(const std::filesystem::path& first, const std::filesystem::path& second)
{
    if (::renamex_np(first.c_str(), second.c_str(), RENAME_SWAP) != 0)
        return { errno, std::generic_category() };
    return {};
}
#else
void enlargeOutputPipe()
{
    // Past the unprivileged limit the call fails and the pipe keeps its size, which is fine.
    ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
}

std::optional<QString> trashProblem()
{
    QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    if (QDir().mkpath(trash + QStringLiteral("/files")) && QDir().mkpath(trash + QStringLiteral("/info")))
        return std::nullopt;
    return QStringLiteral("The Trash folder %1 cannot be used.").arg(trash);
}

Command relaunchCommand(const std::filesystem::path& bundle)
{
    return { "/bin/sh", { "-c", "sleep 1; exec \"$0/Contents/Linux/Launcher\"", toQString(bundle) } };
}

std::error_code exchangePaths(const std::filesystem::path& first, const std::filesystem::path& second)
{
    if (::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) != 0)
        return { errno, std::generic_category() };
    return {};
}
#endif

} // namespace kelvane::platform
