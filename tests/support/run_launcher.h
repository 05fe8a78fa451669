#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelvane::testing {

struct LauncherResult {
    std::string out;
    std::string err;
    int status = -1; // the exit status, or 128 + the signal that ended it
};

struct LauncherRun {
    std::vector<std::string> words; // after the program name
    std::filesystem::path executable = KELVANE_LAUNCHER_PATH;
    std::optional<std::filesystem::path> workingFolder {};
    std::map<std::string, std::optional<std::string>> environment {}; // nothing unsets a variable
    // Standard output a pseudo-terminal instead of a pipe, in raw mode so the bytes arrive unchanged.
    bool terminal = false;
};

// Runs the launcher as a user would, a real child with its own pipes.
LauncherResult runLauncherWith(const LauncherRun& run);
LauncherResult runLauncher(std::vector<std::string> words);

} // namespace kelvane::testing
