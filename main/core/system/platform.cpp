/*
 * Offers the launcher's path lookups and low-level file operations under the same signatures on
 * macOS and Linux. The renaming calls and runInFolder return an error code that is empty on
 * success, while openUnnamedFile and nameUnnamedFile return -1 and leave the reason in errno.
 * Those two form a sequence: a file is opened without a name, written, and then given its name
 * through the same descriptor.
 */
#include "core/system/platform.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <thread>
#include <unistd.h>
#include <vector>

#if defined(__APPLE__)
#include <crt_externs.h>
#include <mach-o/dyld.h>
#include <pthread.h>
#else
#include <sched.h>
extern char** environ;
#endif

namespace kelvane::platform {

namespace {

// Must be called directly after the failed call, since any call in between may change errno.
std::error_code lastError() { return { errno, std::generic_category() }; }

} // namespace

#if defined(__APPLE__)
const char* const bundleExecutableFolder = "MacOS";
const char* const windowModuleName = "libkelvane_window.dylib";
const char* const utf8LocaleName = "en_US.UTF-8";

std::optional<std::filesystem::path> executablePath()
{
    uint32_t size = 0;
    // Asks for the size alone; the buffer made from it has room for the path and its terminating
    // zero.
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

// No descriptor there only walks a folder; the read right is needed as well.
const int searchOnly = O_RDONLY;

// The system tests for an existing target and renames in one step, so nothing can appear at the
// target between the two. When the target exists, the call fails and both items stay as they are.
std::error_code renameNoReplace(int fromFolder, const char* from, int toFolder, const char* to)
{
    if (::renameatx_np(fromFolder, from, toFolder, to, RENAME_EXCL) != 0)
        return lastError();
    return {};
}

// Swaps the two items in one step, so neither path is ever empty. Both must exist and lie on the
// same file system.
std::error_code exchangePaths(const std::filesystem::path& first, const std::filesystem::path& second)
{
    if (::renamex_np(first.c_str(), second.c_str(), RENAME_SWAP) != 0)
        return lastError();
    return {};
}

// The folder change applies to the new thread alone, so the caller and other threads keep theirs.
// The work does not run when the change fails, and an exception escaping from it would end the
// process.
std::error_code runInFolder(int folder, const std::function<void()>& work)
{
    std::error_code error;
    std::thread worker([&] {
        if (::pthread_fchdir_np(folder) != 0) {
            error = lastError();
            return;
        }
        work();
    });
    // The thread uses this function's locals by reference, so it has to finish before they go;
    // error is read only afterwards.
    worker.join();
    return error;
}

int openUnnamedFile(int, mode_t)
{
    // The same error Linux gives on a file system without unnamed files, so a caller can treat
    // both alike.
    errno = EOPNOTSUPP;
    return -1;
}

int nameUnnamedFile(int, int, const char*)
{
    errno = EOPNOTSUPP;
    return -1;
}
#else
const char* const bundleExecutableFolder = "Linux";
const char* const windowModuleName = "libkelvane_window.so";
const char* const utf8LocaleName = "C.UTF-8";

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

// O_PATH: walking through and naming in a folder needs its search right, not its read right.
const int searchOnly = O_PATH;

std::error_code renameNoReplace(int fromFolder, const char* from, int toFolder, const char* to)
{
    if (::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) != 0)
        return lastError();
    return {};
}

// Relative paths start from the current folder, which AT_FDCWD stands for. The exchange fails
// unless both items exist.
std::error_code exchangePaths(const std::filesystem::path& first, const std::filesystem::path& second)
{
    if (::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) != 0)
        return lastError();
    return {};
}

std::error_code runInFolder(int folder, const std::function<void()>& work)
{
    std::error_code error;
    // Unshared, the thread's current folder is its own: changing the process's would move it under every
    // other thread.
    std::thread worker([&] {
        // The order matters: fchdir before unshare would move the whole process's folder. If
        // either call fails, the work is not run.
        if (::unshare(CLONE_FS) != 0 || ::fchdir(folder) != 0) {
            error = lastError();
            return;
        }
        work();
    });
    worker.join();
    return error;
}

// The file lives in the folder's file system but has no entry there, so it vanishes when its last
// descriptor closes unless nameUnnamedFile has linked it first.
int openUnnamedFile(int folder, mode_t mode) { return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode); }

int nameUnnamedFile(int file, int folder, const char* name)
{
    std::string self = "/proc/self/fd/" + std::to_string(file);
    // AT_SYMLINK_FOLLOW makes the link lead to the open file rather than to the entry in /proc. An
    // existing name is never replaced: the call fails with EEXIST.
    if (::linkat(AT_FDCWD, self.c_str(), folder, name, AT_SYMLINK_FOLLOW) == 0)
        return 0;
    // Without /proc, only a privileged process may link a descriptor directly.
    if (errno == ENOENT)
        return ::linkat(file, "", folder, name, AT_EMPTY_PATH);
    return -1;
}
#endif

std::filesystem::path xdgBaseFolder(const char* value, const std::string& home, const char* fallback)
{
    // With the fallback ".local/share" and the home "/home/user", "/data" is returned as it
    // stands, while "data" gives "/home/user/.local/share".
    if (value && value[0] == '/')
        return value;
    return std::filesystem::path(home) / fallback;
}

// macOS may run a quarantined app from a temporary read-only location with this part in its path.
// Only the text is examined, not the disk.
bool isTranslocated(const std::filesystem::path& bundle)
{
    return bundle.string().find("/AppTranslocation/") != std::string::npos;
}

std::optional<std::string> passwordDatabaseHome()
{
    // The system may answer -1 for no fixed limit, and then 16384 bytes are the start.
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (!found || !found->pw_dir)
        return std::nullopt;
    // pw_dir points into buffer, which ends with this function, so the text is copied.
    return std::string(found->pw_dir);
}

} // namespace kelvane::platform
