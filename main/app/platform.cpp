/*
 * Gives one set of calls two bodies, chosen when compiling: the macOS half answers mostly with
 * constants, the other asks the kernel, the environment and the file system anew at each call. No
 * state is kept between calls, so they need no order among themselves. Of launcherSettingsFile and
 * nativeLauncherSettings, exactly one gives a result on either side.
 */
#include "app/platform.h"

#include "app/qt_conversions.h"
#include "core/game/locations.h"
#include "core/system/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#if !defined(__APPLE__)
#include <sys/inotify.h>
#endif

namespace kelvane::platform {

#if defined(__APPLE__)
void enlargeOutputPipe() { }

std::optional<QString> trashProblem() { return std::nullopt; }

bool fileNotificationsAvailable() { return true; }

std::int64_t changeTime(const struct stat& status)
{
    return static_cast<std::int64_t>(status.st_ctimespec.tv_sec) * 1'000'000'000 + status.st_ctimespec.tv_nsec;
}

Command relaunchCommand(const std::filesystem::path& bundle)
{
    // The shell takes the argument after the script as $0, so the path is never parsed as script
    // text and its spaces or quotes do no harm.
    return { "/bin/sh", { "-c", "sleep 1; /usr/bin/open \"$0\"", toQString(bundle) } };
}

std::optional<std::filesystem::path> launcherSettingsFile() { return std::nullopt; }

// Qt turns the domain name around: kelvane.org and launcher make org.kelvane.launcher, the bundle's identifier.
std::unique_ptr<QSettings> nativeLauncherSettings()
{
    return std::make_unique<QSettings>(QStringLiteral("kelvane.org"), QStringLiteral("launcher"));
}

bool installedByPackage(const std::filesystem::path&) { return false; }
#else
void enlargeOutputPipe()
{
    // Past the unprivileged limit the call fails and the pipe keeps its size, which is fine.
    ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
}

std::optional<QString> trashProblem()
{
    QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    // mkpath also succeeds for a folder that already exists, so a Trash in use passes unchanged.
    if (QDir().mkpath(trash + QStringLiteral("/files")) && QDir().mkpath(trash + QStringLiteral("/info")))
        return std::nullopt;
    return QCoreApplication::translate("kelvane::Launcher", "The Trash folder %1 cannot be used.").arg(trash);
}

bool fileNotificationsAvailable()
{
    // The probe takes one instance and gives it back at once, so the answer holds only for this
    // moment.
    int probe = ::inotify_init1(IN_CLOEXEC);
    if (probe < 0)
        return false;
    ::close(probe);
    return true;
}

std::int64_t changeTime(const struct stat& status)
{
    // Widened before multiplying, so the product is 64-bit whatever the width of time_t: 2 s and 5
    // ns give 2'000'000'005.
    return static_cast<std::int64_t>(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec;
}

Command relaunchCommand(const std::filesystem::path& bundle)
{
    return { "/bin/sh", { "-c", "sleep 1; exec \"$0/Contents/Linux/Launcher\"", toQString(bundle) } };
}

std::optional<std::filesystem::path> launcherSettingsFile()
{
    return xdgBaseFolder(std::getenv("XDG_CONFIG_HOME"), home(), ".config") / "Kelvane" / "Launcher.conf";
}

std::unique_ptr<QSettings> nativeLauncherSettings() { return nullptr; }

bool installedByPackage(const std::filesystem::path& bundle)
{
    const char* configured = std::getenv("DPKG_ADMINDIR");
    // A variable set but empty counts as unset.
    std::filesystem::path database = configured && *configured ? configured : "/var/lib/dpkg";
    std::error_code error;
    // Links are resolved first, since the comparison below is by text; a failure is returned in
    // error, not thrown, and counts as not installed.
    std::filesystem::path installed = std::filesystem::weakly_canonical(bundle, error);
    if (error)
        return false;
    // One line per path the package put in place.
    std::ifstream list(database / "info" / "kelvane-launcher.list");
    // A list that cannot be opened ends the loop at once, giving false. Only a whole line matches,
    // so a path inside the bundle does not count.
    for (std::string line; std::getline(list, line);) {
        if (line == installed.string())
            return true;
    }
    return false;
}
#endif

} // namespace kelvane::platform
