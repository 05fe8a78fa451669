// Kelvane: stands in for the engine runtime. It checks the installed game, the switched-on mods and the
// start map the way the engine does, records the mods in a save slot header, logs a few lines and plays
// for KELVANE_STANDIN_SECONDS seconds (3 by default) or until it is asked to terminate.

#include "beneath.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The engine's own log in the game's KelvaneData/logs, once the game folder is known. Atomic, as the stop
// handler reads it.
std::atomic<int> ownLog { -1 };

void writeLine(int file, const char* text, std::size_t size)
{
    if (file >= 0)
        (void)!::write(file, text, size);
}

void log(const std::string& line)
{
    std::string text = line + "\n";
    writeLine(STDOUT_FILENO, text.data(), text.size());
    writeLine(ownLog.load(), text.data(), text.size());
}

// A stop request ends the run at once in whatever step it finds it, a write to a full pipe included, with
// the line that tells a stop from a crash where it can be written without waiting. Only calls that are safe
// in a signal handler.
void stop(int)
{
    static constexpr char goodbye[] = "Asked to stop; goodbye\n";
    for (int file : { STDOUT_FILENO, ownLog.load() }) {
        pollfd room { file, POLLOUT, 0 };
        if (file >= 0 && ::poll(&room, 1, 0) == 1 && (room.revents & POLLOUT))
            writeLine(file, goodbye, sizeof goodbye - 1);
    }
    ::_exit(0);
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::optional<fs::path> child(const fs::path& folder, const std::string& name, bool wantFolder)
{
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (lower(it->path().filename().string()) != lower(name) || it->is_symlink(error))
            continue;
        if (wantFolder ? it->is_directory(error) : it->is_regular_file(error))
            return it->path();
    }
    return std::nullopt;
}

// The launcher keeps Mods.ini at a few kilobytes; one larger than this is not read.
constexpr std::size_t modsIniLimit = 16 << 20;

// The switched-on mods of KelvaneData/Mods.ini, in file order; nothing when it cannot be read, with the
// reason in failure. No Mods.ini means no mods.
std::optional<std::vector<std::string>> enabledMods(int root, standin::Failure& failure)
{
    std::vector<std::string> names;
    standin::Descriptor data = standin::openFolderBelow(root, "KelvaneData", false, failure);
    bool absent = false;
    auto text
        = data.valid() ? standin::readFileIn(data.get(), "Mods.ini", modsIniLimit, failure, &absent) : std::nullopt;
    if (!text) {
        if (absent || (!data.valid() && ::faccessat(root, "KelvaneData", F_OK, AT_SYMLINK_NOFOLLOW) != 0)) {
            failure.reset();
            return names;
        }
        return std::nullopt;
    }
    std::unordered_set<std::string> seen;
    bool inMods = false;
    for (std::size_t start = 0; start < text->size();) {
        std::size_t end = std::min(text->find('\n', start), text->size());
        std::string line = trimmed(text->substr(start, std::min(end, text->find(';', start)) - start));
        start = end + 1;
        if (line.starts_with("[")) {
            inMods = lower(line) == "[mods]";
            continue;
        }
        size_t equals = line.find('=');
        if (!inMods || equals == std::string::npos || lower(trimmed(line.substr(0, equals))) != "enabled")
            continue;
        std::string name = trimmed(line.substr(equals + 1));
        if (!name.empty() && seen.insert(lower(name)).second)
            names.push_back(name);
    }
    return names;
}

bool hasMap(const fs::path& folder, const std::string& map)
{
    auto maps = child(folder, "Maps", true);
    return maps && child(*maps, map + ".unr", false);
}

std::string lengthPrefixed(const std::string& text)
{
    std::string bytes;
    std::uint32_t length = static_cast<std::uint32_t>(text.size());
    do {
        unsigned char byte = length & 0x7F;
        length >>= 7;
        bytes.push_back(static_cast<char>(length ? byte | 0x80 : byte));
    } while (length);
    return bytes + text;
}

std::string littleEndian(std::int32_t value)
{
    std::string bytes(4, '\0');
    for (int index = 0; index < 4; ++index)
        bytes[index] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * index)) & 0xFF);
    return bytes;
}

// The slot is written in full and renamed into place, so a link in its place or in place of Save is never
// written through.
standin::Failure writeSave(int root, const std::vector<std::string>& mods)
{
    std::string header
        = lengthPrefixed("KV1SAV") + littleEndian(5) + littleEndian(static_cast<std::int32_t>(mods.size()));
    for (const std::string& mod : mods)
        header += lengthPrefixed(mod);
    standin::Failure failure;
    standin::Descriptor save = standin::openFolderBelow(root, "Save", true, failure);
    if (!save.valid())
        return failure;
    return standin::writeFileIn(save.get(), "save0.kv1sav", header + "stand-in level state\n");
}

double playSeconds()
{
    const char* text = std::getenv("KELVANE_STANDIN_SECONDS");
    if (!text || !*text)
        return 3;
    char* end = nullptr;
    double seconds = std::strtod(text, &end);
    return *end == '\0' && std::isfinite(seconds) && seconds >= 0 ? seconds : 3;
}

} // namespace

int main(int argc, char** argv)
{
    // Taken before anything else, so a terminate request that comes early still ends the run cleanly;
    // unblocked, as a parent may have left it blocked.
    struct sigaction onStop { };
    onStop.sa_handler = stop;
    sigemptyset(&onStop.sa_mask);
    sigaction(SIGTERM, &onStop, nullptr);
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &terminate, nullptr);

    std::optional<fs::path> root;
    std::optional<std::string> map;
    bool launchedByLauncher = false;
    for (int index = 1; index < argc; ++index) {
        std::string word = argv[index];
        if (word == "--root" && index + 1 < argc)
            root = argv[++index];
        else if (word == "--map" && index + 1 < argc)
            map = argv[++index];
        else if (word == "--launched-by-launcher")
            launchedByLauncher = true;
        else {
            log("Unhandled exception. Unknown argument: " + word);
            return 2;
        }
    }
    log("Kelvane runtime (stand-in) starting");
    if (!root) {
        log("game install not found: no --root given");
        return 4;
    }
    std::error_code error;
    if (!fs::exists(*root / ".kv1-installed", error)) {
        log("game install not found: " + root->string());
        return 4;
    }
    standin::Failure failure;
    standin::Descriptor game = standin::openFolder(*root, failure);
    if (!game.valid()) {
        log("game install not found: " + root->string() + ": " + *failure);
        return 4;
    }
    // Without its own log the engine still runs; the launch log has every line.
    standin::Descriptor logs = standin::openFolderBelow(game.get(), "KelvaneData/logs", true, failure);
    // A link or a fifo in the log's place is replaced, so the log neither writes through one nor waits.
    if (logs.valid())
        ownLog = standin::createFileIn(logs.get(), "Kelvane.log", failure).release();
    if (ownLog.load() < 0)
        log("Could not write KelvaneData/logs/Kelvane.log: " + *failure);
    log("Game: " + root->string() + (launchedByLauncher ? " (started by the launcher)" : ""));

    auto enabled = enabledMods(game.get(), failure);
    if (!enabled) {
        log("[Mods] Could not read Mods.ini: " + *failure);
        return 5;
    }
    std::vector<std::string> mods = *enabled;
    std::vector<fs::path> modFolders;
    for (const std::string& mod : mods) {
        auto modsFolder = child(*root, "Mods", true);
        auto folder = modsFolder ? child(*modsFolder, mod, true) : std::nullopt;
        if (!folder) {
            log("[Mods] Mod folder not found: " + mod);
            return 5;
        }
        modFolders.push_back(*folder);
        log("Mod: " + mod);
    }

    if (map) {
        bool found = hasMap(*root, *map)
            || std::any_of(
                modFolders.begin(), modFolders.end(), [&](const fs::path& folder) { return hasMap(folder, *map); });
        if (!found) {
            log("[Map] Map not found: " + *map);
            return 6;
        }
        log("Map: " + *map);
    } else {
        log("Map: the game's normal start");
    }

    if (auto failed = writeSave(game.get(), mods)) {
        log("[Crash] Could not write Save/save0.kv1sav: " + *failed);
        return 3;
    }
    log("Saved Save/save0.kv1sav");

    double seconds = playSeconds();
    timespec wait { static_cast<time_t>(seconds), static_cast<long>((seconds - std::floor(seconds)) * 1e9) };
    while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) { }
    log("Played; goodbye");
    return 0;
}
