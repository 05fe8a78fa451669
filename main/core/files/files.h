#pragma once

#include "core/text/failure.h"

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// The small file helpers every subsystem shares. None of them throws.
namespace kelvane {

// The bytes of a regular file (at most maxBytes of them), or nothing when it cannot be opened or read.
// A folder is not readable as a file.
std::optional<std::string> readFile(
    const std::filesystem::path& path, std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Replaces the file at path with contents in one step: a temporary file in the same folder is written,
// flushed and renamed over the old one, which keeps its permissions. The temporary file has no name until
// it is whole where the file system allows that, so a write killed midway leaves nothing behind; what an
// earlier killed write of the same file left is removed. On failure the old file is whole and the failure
// ("path: reason") holds the system's reason.
std::optional<Failure> replaceFileAtomically(const std::filesystem::path& path, std::string_view contents);

struct DirectoryEntry {
    std::string name;
    bool isDirectory = false; // a real folder, never a link to one
    bool isRegularFile = false; // a real file, never a link to one
};

// The entries of a folder, unsorted, without "." and "..". Links are reported as neither folders nor
// files, so nothing that walks a tree with this can follow one. A folder that cannot be listed is empty.
std::vector<DirectoryEntry> directoryEntries(const std::filesystem::path& folder);
// The same, with the reason when the folder cannot be listed (and then no entries).
std::vector<DirectoryEntry> directoryEntries(const std::filesystem::path& folder, std::error_code& error);

// The names in the open folder, unsorted, without "." and ".."; nothing, with errno set, when it cannot be
// listed.
std::optional<std::vector<std::string>> entryNames(int folder);

} // namespace kelvane
