#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

// Reading the outside files the launcher works from. Every read has a limit far above any real file of
// its kind, chosen beside the reader, so no file, however large, costs more than a few times that limit,
// and a file past it is never taken for a part of itself.
namespace kelvane {

// The bytes of a regular file of at most limit bytes. Nothing for a larger one, which is not the file its
// reader knows: a part of it would read as the whole, and a rewrite from that part would lose the rest.
// When why is given it tells what stood in the way: no_such_file_or_directory when nothing is there,
// invalid_argument when it is not a regular file, file_too_large past the limit, permission_denied when it
// cannot be read.
std::optional<std::string> readSmallFile(
    const std::filesystem::path& path, std::size_t limit, std::error_code* why = nullptr);

// The same, kept only when it is UTF-8 text; illegal_byte_sequence in why when it is not.
std::optional<std::string> readUtf8File(
    const std::filesystem::path& path, std::size_t limit, std::error_code* why = nullptr);

// The end of a regular file: all of it when it has at most limit bytes, otherwise the whole lines that
// begin within its last limit bytes (the line cut by that boundary is left out). Nothing when the file
// cannot be read.
std::optional<std::string> readFileTail(const std::filesystem::path& path, std::size_t limit);

} // namespace kelvane
