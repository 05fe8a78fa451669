#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <system_error>

// Everything that differs between Linux and macOS for the core layer lives behind these calls.
namespace kelvane::platform {

// The folder name of the executable inside a bundle's Contents ("Linux" here, "MacOS" on macOS).
extern const char* const bundleExecutableFolder;

// The file name of the window module that the executable loads when no mode is taken.
extern const char* const windowModuleName;

// The absolute path of the running executable, or nothing when the system will not tell.
std::optional<std::filesystem::path> executablePath();

// The home folder from the password database, for when $HOME is unset.
std::optional<std::string> passwordDatabaseHome();

// The folder the launcher keeps its data in (the game folder lives in it), and the launch log, for the
// given home folder: the XDG data and state folders on Linux, under ~/Library on macOS.
std::filesystem::path dataFolder(const std::string& home);
std::filesystem::path launchLogFile(const std::string& home);

// An XDG base folder: the variable's value when it is an absolute path, else the home folder + fallback
// (the rules ignore an unset, empty or relative value alike).
std::filesystem::path xdgBaseFolder(const char* value, const std::string& home, const char* fallback);

// Whether the system runs the bundle from a translocated copy, the read-only place macOS starts a
// downloaded application from until the user moves it: the bundle's path passes an AppTranslocation folder.
bool isTranslocated(const std::filesystem::path& bundle);

// The name of a locale whose text encoding is UTF-8, present on every system of its kind.
extern const char* const utf8LocaleName;

// The running process's environment, for handing on to a child. Only an executable may name environ on
// macOS, and this code also lives in the window module.
char** environment();

// The open flags for a folder that is only walked through and named in, for which the search right is
// enough where the system allows it.
extern const int searchOnly;

// Renames from in fromFolder to to in toFolder in one step, never replacing what to names (EEXIST).
std::error_code renameNoReplace(int fromFolder, const char* from, int toFolder, const char* to);

// Swaps what two paths name in one step, so neither is ever missing or half replaced.
std::error_code exchangePaths(const std::filesystem::path& first, const std::filesystem::path& second);

// Runs work on a thread of its own whose current folder is folder; the process's current folder, which
// every other thread shares, stays where it is. The system's reason when the thread cannot enter folder,
// and work then does not run.
std::error_code runInFolder(int folder, const std::function<void()>& work);

// A new file without a name in folder, open for writing with mode, so a writer killed midway leaves
// nothing; -1 with errno set when the system or the file system cannot make one (EOPNOTSUPP, EISDIR or
// EINVAL) or another failure.
int openUnnamedFile(int folder, mode_t mode);

// Gives the unnamed file a name in folder: 0, else -1 with errno set (EEXIST when the name is taken).
int nameUnnamedFile(int file, int folder, const char* name);

} // namespace kelvane::platform
