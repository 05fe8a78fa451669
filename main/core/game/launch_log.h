#pragma once

#include "core/files/file_descriptor.h"
#include "core/text/failure.h"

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

// Makes the log's folder and puts a new, empty regular file in place of whatever held the log's name; a
// link there is replaced, never written through. The result is that file open for appending, or none, with
// the system's reason in failure, when it cannot be made.
FileDescriptor openFreshLaunchLog(const std::filesystem::path& log, std::optional<Failure>& failure);

// The whole lines within the log's last launchLogTailBytes bytes, undecoded; nothing when the log cannot
// be read.
std::optional<std::string> launchLogTail(const std::filesystem::path& log);

} // namespace kelvane
