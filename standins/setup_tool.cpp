// KV1Setup: finds a copy of the game in the folders, .zip files and .iso images it is given, copies it
// into the destination folder and reports each phase on standard output, one line at a time.

#include "archive_unpack.h"
#include "beneath.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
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
    // A stop request ends the tool in every step, whatever a parent left ignored or blocked.
    std::signal(SIGTERM, SIG_DFL);
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &terminate, nullptr);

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
    // A destination that could not be made is missing only because of why it could not be made.
    if (!root.valid() && error)
        fail("copy", "Could not make " + destination.string() + ": " + std::strerror(error.value()) + ".");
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
