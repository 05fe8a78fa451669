/*
 * Tells the launcher where it runs from, which environment to hand on and where its data and log
 * go, with one set of definitions for macOS and another for Linux. On Linux the two folder
 * functions send an environment variable through xdgBaseFolder, so an absolute value there wins
 * over the given home, while on macOS only home counts. Nothing is cached, so each call asks the
 * system again.
 */
#include "core/platform.h"

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#if defined(__APPLE__)
#include <crt_externs.h>
#include <mach-o/dyld.h>
#else
extern char** environ;
#endif

namespace kelvane::platform {

#if defined(__APPLE__)
const char* const bundleExecutableFolder = "MacOS";
const char* const windowModuleName = "libkelvane_window.dylib";

std::optional<std::filesystem::path> executablePath()
{
    uint32_t size = 0;
    // Without a buffer this call only stores the size needed, terminating zero included, so that
    // the second call fits.
    _NSGetExecutablePath(nullptr, &size);
    std::string buffer(size, '\0');
    if (_NSGetExecutablePath(buffer.data(), &size) != 0)
        return std::nullopt;
    std::error_code error;
    auto resolved = std::filesystem::weakly_canonical(buffer.c_str(), error);
    if (error)
        return std::filesystem::path(buffer.c_str());
    return resolved;
}

char** environment() { return *_NSGetEnviron(); }

std::filesystem::path dataFolder(const std::string& home) { return home + "/Library/Application Support/Kelvane"; }

std::filesystem::path launchLogFile(const std::string& home) { return home + "/Library/Logs/Kelvane.log"; }
#else
const char* const bundleExecutableFolder = "Linux";
const char* const windowModuleName = "libkelvane_window.so";

std::optional<std::filesystem::path> executablePath()
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::nullopt;
    return path;
}

char** environment() { return environ; }

std::filesystem::path dataFolder(const std::string& home)
{
    return xdgBaseFolder(std::getenv("XDG_DATA_HOME"), home, ".local/share") / "Kelvane";
}

std::filesystem::path launchLogFile(const std::string& home)
{
    return xdgBaseFolder(std::getenv("XDG_STATE_HOME"), home, ".local/state") / "Kelvane" / "Kelvane.log";
}
#endif

std::filesystem::path xdgBaseFolder(const char* value, const std::string& home, const char* fallback)
{
    // An empty value ends at once with a zero, so it fails this test just as a relative one does.
    if (value && value[0] == '/')
        return value;
    return std::filesystem::path(home) / fallback;
}

std::optional<std::string> passwordDatabaseHome()
{
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    // ERANGE means the record did not fit, so the buffer doubles, as from 16384 to 32768, and the
    // lookup repeats.
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (!found || !found->pw_dir)
        return std::nullopt;
    return std::string(found->pw_dir);
}

} // namespace kelvane::platform
