// KV1Setup: finds a copy of the game in the folders, .zip files and .iso images it is given, copies it
// into the destination folder and reports each phase on standard output, one line at a time.

#include "beneath.h"

#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Temporary folders of this run, removed on every way out.
std::vector<fs::path> scratch;

void cleanUp()
{
    std::error_code error;
    for (const fs::path& folder : scratch)
        fs::remove_all(folder, error);
}

void say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

[[noreturn]] void fail(const std::string& word, const std::string& message, int status = 1)
{
    cleanUp();
    say("ERROR " + word + " " + message);
    std::exit(status);
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A child entry named like name in any letter case, as a CD or a zip made on another system may spell it.
std::optional<fs::path> child(const fs::path& folder, const std::string& name, bool wantFolder)
{
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (lower(it->path().filename().string()) != lower(name))
            continue;
        bool isFolder = it->is_directory(error) && !it->is_symlink(error);
        bool isFile = it->is_regular_file(error) && !it->is_symlink(error);
        if (wantFolder ? isFolder : isFile)
            return it->path();
    }
    return std::nullopt;
}

bool holdsGame(const fs::path& folder)
{
    auto system = child(folder, "System", true);
    return system && child(*system, "Default.ini", false);
}

// The shallowest folder at or below root holding System/Default.ini; links are never followed.
std::optional<fs::path> findGame(const fs::path& root)
{
    std::vector<fs::path> level { root };
    for (int depth = 0; depth < 16 && !level.empty(); ++depth) {
        std::vector<fs::path> next;
        std::sort(level.begin(), level.end());
        for (const fs::path& folder : level) {
            if (holdsGame(folder))
                return folder;
            std::error_code error;
            for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
                if (it->is_directory(error) && !it->is_symlink(error))
                    next.push_back(it->path());
            }
        }
        level = std::move(next);
    }
    return std::nullopt;
}

// How an unpacking ended: whole, with the input found unusable (not an archive, or a broken one), or
// with a failed read or write of the system's, which ends the run.
struct Unpacked {
    enum { whole, unusable, failed } outcome = whole;
    std::string reason;
};

// The reason libarchive recorded: the system's words when there is an errno behind it. libarchive gives a
// malformed archive EILSEQ and a misuse EINVAL, and its other complaints no errno at all.
Unpacked archiveFailure(archive* handle, bool writing)
{
    int error = archive_errno(handle);
    bool system = error > 0 && error != EILSEQ && error != EINVAL;
    if (writing || system)
        return { Unpacked::failed, system ? std::strerror(error) : archive_error_string(handle) };
    return { Unpacked::unusable, "" };
}

// Unpacks a zip or a disc image into folder, refusing entries that would land outside it. Only a
// result of ARCHIVE_OK counts as written: libarchive reports a failed write of file data as a warning.
Unpacked unpack(const fs::path& archivePath, const fs::path& folder)
{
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
    return result;
}

std::string editionOf(const fs::path& game)
{
    if (auto file = child(game, "edition.txt", false)) {
        standin::Failure failure;
        standin::Descriptor folder = standin::openFolder(game, failure);
        // One short line; a note far larger is not an edition note.
        auto text = folder.valid() ? standin::readFileIn(folder.get(), file->filename().string(), 4096, failure)
                                   : std::nullopt;
        if (!text)
            fail("check", "Could not read edition.txt: " + *failure + ".");
        std::string line = text->substr(0, text->find('\n'));
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (!line.empty())
            return line;
    }
    return "Modded re-release: supported";
}

struct Item {
    fs::path relative;
    bool isFolder;
    std::uintmax_t size;
};

std::vector<Item> gameFiles(const fs::path& game)
{
    std::vector<Item> items;
    std::error_code error;
    for (fs::recursive_directory_iterator it(game, error), end; !error && it != end; it.increment(error)) {
        fs::path relative = fs::relative(it->path(), game, error);
        if (it->is_symlink(error))
            continue;
        // The edition note and another installation's markers describe the source, not the copy.
        std::string first = relative.begin()->string();
        if (relative == "edition.txt" || first == ".kv1-installed" || first == ".kv1-installing")
            continue;
        if (it->is_directory(error))
            items.push_back({ relative, true, 0 });
        else if (it->is_regular_file(error))
            items.push_back({ relative, false, it->file_size(error) });
        if (error)
            break;
    }
    // A listing cut short would install a game with files missing.
    if (error)
        fail("check", "Could not read the game's files: " + error.message() + ".");
    return items;
}

void writeMarker(int destination, const std::string& name, const std::string& contents)
{
    if (auto failure = standin::writeFileIn(destination, name, contents))
        fail("marker", "Could not write " + name + ": " + *failure + ".");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || std::string(argv[1]) != "--dest")
        fail("usage", "Usage: KV1Setup --dest <folder> <input>...", 64);
    fs::path destination = argv[2];
    std::vector<fs::path> inputs(argv + 3, argv + argc);

    say("STEP find");
    std::optional<fs::path> game;
    bool unpacking = false;
    for (const fs::path& input : inputs) {
        std::error_code error;
        if (fs::is_directory(input, error)) {
            game = findGame(input);
        } else if (fs::is_regular_file(input, error)
            && (lower(input.extension().string()) == ".zip" || lower(input.extension().string()) == ".iso")) {
            if (!unpacking)
                say("STEP unpack");
            unpacking = true;
            std::string pattern = (fs::temp_directory_path(error) / "kv1setup-XXXXXX").string();
            if (!::mkdtemp(pattern.data()))
                fail("unpack",
                    "Could not make a temporary folder to unpack " + input.filename().string() + ": "
                        + std::strerror(errno) + ".");
            scratch.emplace_back(pattern);
            Unpacked unpacked = unpack(input, scratch.back());
            if (unpacked.outcome == Unpacked::failed)
                fail("unpack", "Could not unpack " + input.filename().string() + ": " + unpacked.reason + ".");
            if (unpacked.outcome == Unpacked::whole)
                game = findGame(scratch.back());
            else
                say("WARNING unpack " + input.filename().string() + " could not be unpacked.");
        } else {
            say("WARNING skipped " + input.filename().string() + " is not a game folder, a .zip or an .iso.");
        }
        if (game)
            break;
    }
    if (!game)
        fail("nogame", "No copy of the game was found in what you chose.");

    say("STEP check");
    std::vector<Item> items = gameFiles(*game);
    std::uintmax_t total = 0;
    for (const Item& item : items)
        total += item.size;
    std::string edition = editionOf(*game);
    say("EDITION detected " + edition);

    say("STEP copy");
    // The destination is taken as named; below it no link is followed, so a link already in the game
    // folder is never written through: one in a folder's place stops the copy, one in a file's place is
    // replaced by the file.
    std::error_code error;
    fs::create_directories(destination, error);
    standin::Failure failure;
    standin::Descriptor root = standin::openFolder(destination, failure);
    if (!root.valid())
        fail("copy", "Could not open " + destination.string() + ": " + *failure + ".");
    if (::unlinkat(root.get(), ".kv1-installed", 0) != 0 && errno == EISDIR)
        ::unlinkat(root.get(), ".kv1-installed", AT_REMOVEDIR);
    writeMarker(root.get(), ".kv1-installing", "");
    std::uintmax_t copied = 0;
    int reported = -1;
    for (const Item& item : items) {
        standin::Descriptor folder = standin::openFolderBelow(
            root.get(), item.isFolder ? item.relative : item.relative.parent_path(), true, failure);
        if (!failure && !item.isFolder)
            failure = standin::copyFileIn(folder.get(), item.relative.filename().string(), *game / item.relative);
        if (failure)
            fail("copy", "Could not copy " + item.relative.string() + ": " + *failure + ".");
        copied += item.size;
        int percent = total == 0 ? 100 : static_cast<int>(copied * 100 / total);
        if (percent != reported) {
            say("PROGRESS " + std::to_string(percent));
            reported = percent;
        }
    }
    writeMarker(root.get(), ".kv1-installed", "edition=" + edition + "\n");
    ::unlinkat(root.get(), ".kv1-installing", 0);
    cleanUp();
    say("DONE");
    return 0;
}
