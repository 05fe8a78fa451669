// Kelvane: stands in for the engine runtime. It checks the installed game, the switched-on mods and the
// start map the way the engine does, records the mods in a save slot header, logs a few lines and plays
// for KELVANE_STANDIN_SECONDS seconds (3 by default) or until it is asked to terminate.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The engine's own log in the game's KelvaneData/logs, once the game folder is known.
std::ofstream ownLog;

void log(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
    if (ownLog.is_open())
        ownLog << line << std::endl;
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
        if (lower(it->path().filename().string()) != lower(name))
            continue;
        if (wantFolder ? it->is_directory(error) : it->is_regular_file(error))
            return it->path();
    }
    return std::nullopt;
}

// The switched-on mods of KelvaneData/Mods.ini, in file order.
std::vector<std::string> enabledMods(const fs::path& game)
{
    std::vector<std::string> names;
    std::ifstream in(game / "KelvaneData" / "Mods.ini");
    std::string line;
    bool inMods = false;
    while (std::getline(in, line)) {
        line = trimmed(line.substr(0, line.find(';')));
        if (line.starts_with("[")) {
            inMods = lower(line) == "[mods]";
            continue;
        }
        size_t equals = line.find('=');
        if (!inMods || equals == std::string::npos || lower(trimmed(line.substr(0, equals))) != "enabled")
            continue;
        std::string name = trimmed(line.substr(equals + 1));
        bool seen = std::any_of(
            names.begin(), names.end(), [&](const std::string& other) { return lower(other) == lower(name); });
        if (!name.empty() && !seen)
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

bool writeSave(const fs::path& game, const std::vector<std::string>& mods)
{
    std::string header
        = lengthPrefixed("KV1SAV") + littleEndian(5) + littleEndian(static_cast<std::int32_t>(mods.size()));
    for (const std::string& mod : mods)
        header += lengthPrefixed(mod);
    std::error_code error;
    fs::create_directories(game / "Save", error);
    std::ofstream out(game / "Save" / "save0.kv1sav", std::ios::binary | std::ios::trunc);
    out << header << "stand-in level state\n";
    return static_cast<bool>(out.flush());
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
    // Blocked before anything else, so a terminate request that comes early still ends the run cleanly.
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    sigprocmask(SIG_BLOCK, &terminate, nullptr);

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
    fs::create_directories(*root / "KelvaneData" / "logs", error);
    ownLog.open(*root / "KelvaneData" / "logs" / "Kelvane.log", std::ios::trunc);
    log("Game: " + root->string() + (launchedByLauncher ? " (started by the launcher)" : ""));

    std::vector<std::string> mods = enabledMods(*root);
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

    if (!writeSave(*root, mods)) {
        log("[Crash] Could not write Save/save0.kv1sav");
        return 3;
    }
    log("Saved Save/save0.kv1sav");

    double seconds = playSeconds();
    timespec wait { static_cast<time_t>(seconds), static_cast<long>((seconds - std::floor(seconds)) * 1e9) };
    int signal = 0;
    do {
        signal = sigtimedwait(&terminate, nullptr, &wait);
    } while (signal < 0 && errno == EINTR);
    log(signal == SIGTERM ? "Asked to stop; goodbye" : "Played; goodbye");
    return 0;
}
