#include "archive_unpack.h"

#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstring>
#include <locale.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The reason libarchive recorded: the system's words when there is an errno behind it. libarchive gives a
// malformed archive EILSEQ and a misuse EINVAL, and its other complaints no errno at all.
Unpacked archiveFailure(archive* handle, bool writing)
{
    int error = archive_errno(handle);
    bool system = error > 0 && error != EILSEQ && error != EINVAL;
    const char* text = archive_error_string(handle);
    if (writing || system)
        return { Unpacked::failed, system ? std::strerror(error) : text ? text : "the archive library failed" };
    return { Unpacked::unusable, "" };
}

} // namespace

Unpacked unpack(const fs::path& archivePath, const fs::path& folder)
{
    // A zip marks its names as UTF-8 and libarchive converts them to the locale's encoding, failing on
    // what that cannot hold (every accented name under the C locale); a UTF-8 locale of this thread's own
    // takes them as they are.
    locale_t utf8 = ::newlocale(LC_ALL_MASK, "C.UTF-8", locale_t(0));
    locale_t previousLocale = utf8 ? ::uselocale(utf8) : locale_t(0);
    archive* reader = archive_read_new();
    archive_read_support_format_zip(reader);
    archive_read_support_format_iso9660(reader);
    archive_read_support_filter_all(reader);
    archive* writer = archive_write_disk_new();
    archive_write_disk_set_options(writer,
        ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS
            | ARCHIVE_EXTRACT_TIME);
    Unpacked result;
    std::error_code error;
    fs::path previous = fs::current_path(error);
    if (archive_read_open_filename(reader, archivePath.c_str(), 1 << 16) != ARCHIVE_OK)
        result = archiveFailure(reader, false);
    // The secure extraction refuses absolute paths, so entries are written relative to the folder.
    else if (::chdir(folder.c_str()) != 0)
        result = { Unpacked::failed, std::strerror(errno) };
    archive_entry* entry = nullptr;
    while (result.outcome == Unpacked::whole) {
        int status = archive_read_next_header(reader, &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status < ARCHIVE_WARN) {
            result = archiveFailure(reader, false);
            break;
        }
        if (archive_write_header(writer, entry) != ARCHIVE_OK) {
            result = archiveFailure(writer, true);
            break;
        }
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        while ((status = archive_read_data_block(reader, &block, &size, &offset)) == ARCHIVE_OK) {
            if (archive_write_data_block(writer, block, size, offset) != ARCHIVE_OK) {
                result = archiveFailure(writer, true);
                break;
            }
        }
        if (result.outcome != Unpacked::whole)
            break;
        if (status != ARCHIVE_EOF)
            result = archiveFailure(reader, false);
        else if (archive_write_finish_entry(writer) != ARCHIVE_OK)
            result = archiveFailure(writer, true);
    }
    if (!previous.empty())
        (void)::chdir(previous.c_str());
    archive_read_free(reader);
    archive_write_free(writer);
    if (utf8) {
        ::uselocale(previousLocale);
        ::freelocale(utf8);
    }
    return result;
}
