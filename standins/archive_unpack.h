#pragma once

// Unpacking the setup tool's .zip and .iso inputs into a scratch folder.

#include <filesystem>
#include <string>

// How an unpacking ended: whole, with the input found unusable (not an archive, or a broken one), or
// with a failed read or write of the system's, which ends the run.
struct Unpacked {
    enum { whole, unusable, failed } outcome = whole;
    std::string reason;
};

// Unpacks a zip or a disc image into folder, refusing entries that would land outside it. Only a
// result of ARCHIVE_OK counts as written: libarchive reports a failed write of file data as a warning.
Unpacked unpack(const std::filesystem::path& archivePath, const std::filesystem::path& folder);
