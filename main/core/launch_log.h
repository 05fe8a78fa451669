#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// The launch log: the engine's output of the latest start, emptied before each start and read after a
// failed run to tell the user why the game stopped.
namespace kelvane {

// The engine writes the line that says why it stopped just before it exits, so that line is among the
// last ones. This many bytes hold tens of thousands of log lines, or a long dump after the line, while
// the read stays a few milliseconds however long the engine ran and however much it wrote.
inline constexpr std::size_t launchLogTailBytes = 4 * 1024 * 1024;

// Makes the log's folder and leaves an empty log in place of any earlier one. Failures are ignored: the
// game still starts, and its output goes elsewhere.
void prepareLaunchLog(const std::filesystem::path& log);

// The whole lines within the log's last launchLogTailBytes bytes, undecoded; nothing when the log cannot
// be read.
std::optional<std::string> launchLogTail(const std::filesystem::path& log);

} // namespace kelvane
