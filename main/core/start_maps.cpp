/*
 * Turns a scan of the switched-on mods into the sorted list of maps they add, labels that list and
 * keeps an earlier choice only while the list still has it. A table read from the game's
 * Default.ini maps extensions to folders and decides whether a file lying loose in a mod counts
 * and whether it belongs with the maps. Given a game folder, addedMaps runs the scan and passes it
 * to the overload that does the work.
 */
#include "core/start_maps.h"

#include "core/files.h"
#include "core/mods_scan.h"
#include "core/text.h"
#include "core/text_file.h"
#include "core/unicode_text.h"

#include <algorithm>
#include <set>

namespace kelvane {

namespace {

// The game's Default.ini is some tens of kilobytes; a file far larger is not the game's, and gives no table.
constexpr std::size_t gameIniLimit = 1024 * 1024;

// The part after the last dot; a leading dot starts a hidden name, not an extension.
std::string_view extensionOf(std::string_view name)
{
    // "Castle.v2.unr" gives "unr"; "Castle" and ".unr" give nothing.
    size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot + 1);
}

std::string_view withoutExtension(std::string_view name)
{
    size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

bool startsWithIgnoringAsciiCase(std::string_view text, std::string_view lowerPrefix)
{
    if (text.size() < lowerPrefix.size())
        return false;
    for (size_t index = 0; index < lowerPrefix.size(); ++index) {
        char character = text[index];
        if (character >= 'A' && character <= 'Z')
            character = static_cast<char>(character - 'A' + 'a');
        if (character != lowerPrefix[index])
            return false;
    }
    return true;
}

// Empty parts are kept, so "a//b" gives three parts and an empty text gives one. The parts are
// views into text and must not outlive it.
std::vector<std::string_view> splitAt(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

} // namespace

void PrintTo(const StartMap& value, std::ostream* out) { *out << '{' << value.mod << ' ' << value.map << '}'; }

FileTypeTable parseFileTypeTable(std::string_view latin1)
{
    // Entered first, so that no search path can send ".int" elsewhere: the loop skips extensions
    // the table already has.
    FileTypeTable table { { ".int", "System" } };
    std::string text = utf8FromLatin1(latin1);
    bool inside = false;
    for (std::string_view line : Lines(text, LineBreaks::newlines)) {
        line = trimmedSpacesAndTabs(line);
        if (line.starts_with('[')) {
            // Any other section header switches reading off again, and a repeated [Core.System]
            // resumes it.
            inside = equalIgnoringCase(line, "[Core.System]");
            continue;
        }
        // No character outside ASCII lower-cases to one of "paths=", so an ASCII test of the first six bytes
        // is the same as testing the lower-cased line.
        if (!inside || !startsWithIgnoringAsciiCase(line, "paths="))
            continue;
        std::string path(line.substr(6));
        std::replace(path.begin(), path.end(), '\\', '/');
        std::vector<std::string_view> parts = splitAt(path, '/');
        if (parts.size() != 3 || parts[0] != ".." || !parts[2].starts_with("*."))
            continue;
        std::string extension = lowercased(parts[2].substr(1));
        // The first path for an extension wins, and those into the save folder, in whatever case,
        // are left out.
        if (table.contains(extension) || lowercased(parts[1]) == "save")
            continue;
        table.emplace(std::move(extension), std::string(parts[1]));
    }
    return table;
}

std::optional<std::filesystem::path> child(const std::filesystem::path& folder, std::string_view name, bool isDirectory)
{
    for (const DirectoryEntry& entry : directoryEntries(folder)) {
        if (entry.isDirectory == isDirectory && equalIgnoringCase(entry.name, name))
            return folder / entry.name;
    }
    return std::nullopt;
}

std::optional<FileTypeTable> fileTypeTable(const std::filesystem::path& game)
{
    auto system = child(game, "System", true);
    if (!system)
        return std::nullopt;
    auto ini = child(*system, "Default.ini", false);
    // The file directly in System takes precedence; the folder 0 is tried only when it is absent.
    if (!ini) {
        if (auto numbered = child(*system, "0", true))
            ini = child(*numbered, "Default.ini", false);
    }
    if (!ini)
        return std::nullopt;
    auto text = readSmallFile(*ini, gameIniLimit);
    if (!text)
        return std::nullopt;
    return parseFileTypeTable(*text);
}

std::vector<StartMap> addedMaps(const std::filesystem::path& game) { return addedMaps(scanMods(game, modList(game))); }

std::vector<StartMap> addedMaps(const ModsScan& scan)
{
    if (scan.folders.empty())
        return {};
    std::map<std::string, StartMap> results;
    for (const ModFolder& folder : scan.folders) {
        std::size_t count = 0;
        // These are views into the names held by scan, which stays unchanged for the whole call.
        std::vector<std::string_view> candidates;
        for (const ModFolderEntry& entry : folder.entries) {
            if (entry.isDirectory) {
                // Files in folders count whatever their extension, so a mod made up of folders
                // alone needs no table.
                count += entry.filesBelow;
                candidates.insert(candidates.end(), entry.filesInside.begin(), entry.filesInside.end());
                continue;
            }
            // Links and other special entries are neither counted nor offered: a link is not a file of the mod.
            if (entry.name.starts_with('.') || !entry.isRegularFile)
                continue;
            // Without a table a loose file cannot be judged, and the whole result is empty, not
            // just this mod's share.
            if (!scan.fileTypes)
                return {};
            std::string extension = ".";
            extension += lowercased(extensionOf(entry.name));
            auto type = scan.fileTypes->find(extension);
            if (type == scan.fileTypes->end())
                continue;
            ++count;
            if (lowercased(type->second) == "maps")
                candidates.push_back(entry.name);
        }
        // One mod with nothing counted likewise empties the whole result, even when earlier mods
        // had maps.
        if (count == 0)
            return {};
        for (std::string_view candidate : candidates) {
            if (!equalIgnoringCase(extensionOf(candidate), "unr"))
                continue;
            std::string key = lowercased(candidate);
            // A file named like one of the game's own maps replaces that map rather than adding
            // one.
            if (scan.gameMaps.contains(key))
                continue;
            // The mod later in the list wins: if two hold "Castle.unr" and "castle.unr", one entry
            // remains, with the later mod's name and spelling.
            results.insert_or_assign(key, StartMap { folder.mod.name, std::string(withoutExtension(candidate)) });
        }
    }
    // The map's lower-case keys give another order than upper case does: "a_b" comes before "aab",
    // yet "AAB" comes before "A_B", since "_" lies between the two alphabets. Hence the separate
    // sort.
    std::vector<std::pair<std::string, StartMap>> sorted;
    for (auto& [key, map] : results)
        sorted.emplace_back(uppercased(map.map), std::move(map));
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const auto& first, const auto& second) { return first.first < second.first; });
    std::vector<StartMap> maps;
    for (auto& [key, map] : sorted)
        maps.push_back(std::move(map));
    return maps;
}

std::vector<std::string> startMapLabels(const std::vector<StartMap>& maps)
{
    // Mod names differing only in case count as one. With a single mod the bare map name is
    // enough; with more, a label reads like "Castle  (Forest)". Labels keep the order of maps, so
    // an index fits both.
    std::set<std::string> mods;
    for (const StartMap& map : maps)
        mods.insert(caseFolded(map.mod));
    std::vector<std::string> labels;
    for (const StartMap& map : maps)
        labels.push_back(mods.size() < 2 ? map.map : map.map + "  (" + map.mod + ")");
    return labels;
}

std::optional<std::string> keptStartMap(const std::optional<std::string>& choice, const std::vector<StartMap>& maps)
{
    // The comparison minds case: "castle" is dropped when the list offers "Castle".
    if (choice && std::any_of(maps.begin(), maps.end(), [&](const StartMap& map) { return map.map == *choice; }))
        return choice;
    return std::nullopt;
}

} // namespace kelvane
