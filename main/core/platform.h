#pragma once

#include <filesystem>
#include <optional>
#include <string>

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

// The running process's environment, for handing on to a child. Only an executable may name environ on
// macOS, and this code also lives in the window module.
char** environment();

} // namespace kelvane::platform
