#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

class QSettings;

struct stat;

// Everything that differs between Linux and macOS for the app layer lives behind these calls.
namespace kelvane::platform {

// The detached command that waits a second, so the quitting launcher is gone, and starts the bundle.
struct Command {
    QString program;
    QStringList arguments;
};
Command relaunchCommand(const std::filesystem::path& bundle);

// Runs in a freshly started child: gives the pipe behind its standard output room for a burst of lines,
// so a chatty tool is not stopped at every few kilobytes until the launcher has caught up.
void enlargeOutputPipe();

// Why the user's Trash cannot take items right now, or nothing when it can. Qt's freedesktop Trash, when
// it cannot set up the home Trash, reports success after moving the item to a folder named after the
// current directory, so the Trash is made ready (or found unusable) before anything is moved.
std::optional<QString> trashProblem();

// Whether the system can give one more file-notification instance now. Qt falls back to polling when it
// cannot, and that is exactly when a watcher should stay silent instead.
bool fileNotificationsAvailable();

// A file's change time in nanoseconds. It moves with every write, rename and change of rights, and unlike
// the modification time no tool can set it back.
std::int64_t changeTime(const struct stat& status);

// The file the launcher keeps its own settings in: $XDG_CONFIG_HOME/Kelvane/Launcher.conf (by the same rules
// as the data folders); nothing on macOS, where they live in the defaults domain instead.
std::optional<std::filesystem::path> launcherSettingsFile();

// The defaults domain of the bundle identifier, where there is one; nothing elsewhere.
std::unique_ptr<QSettings> nativeLauncherSettings();

// Whether the system's package manager installed the bundle (dpkg's record of the kelvane-launcher
// package lists it, in $DPKG_ADMINDIR or dpkg's own folder); always false on macOS, which has none.
bool installedByPackage(const std::filesystem::path& bundle);

} // namespace kelvane::platform
