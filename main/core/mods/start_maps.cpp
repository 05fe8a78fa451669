/*
 * Collects the .unr files in the mods' maps folders, and loose ones whose file type belongs to
 * maps, drops those the game already has and sorts the rest. The result is all or nothing: one
 * switched-on mod without countable files empties it for every mod. startMapLabels and
 * keptStartMap then work on that list, for display and for checking an earlier choice.
 */
#include "core/mods/start_maps.h"

#include "core/mods/mods_scan.h"
#include "core/text/unicode_text.h"

#include <algorithm>
#include <map>
#include <set>

namespace kelvane {

namespace {

// The part after the last dot; a leading dot starts a hidden name, not an extension.
std::string_view extensionOf(std::string_view name)
{
    size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot + 1);
}

std::string_view withoutExtension(std::string_view name)
{
    size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace

void PrintTo(const StartMap& value, std::ostream* out) { *out << '{' << value.mod << ' ' << value.map << '}'; }

std::vector<StartMap> addedMaps(const std::filesystem::path& game) { return addedMaps(scanMods(game, modList(game))); }

std::vector<StartMap> addedMaps(const ModsScan& scan)
{
    if (scan.folders.empty())
        return {};
    // Keyed by lower-cased file name, so when two mods bring the same map the later one in list
    // order replaces the earlier.
    std::map<std::string, StartMap> results;
    for (const ModFolder& folder : scan.folders) {
        std::size_t count = 0;
        std::vector<std::string_view> candidates;
        for (const ModFolderEntry& entry : folder.entries) {
            if (entry.isDirectory) {
                count += entry.filesBelow;
                candidates.insert(candidates.end(), entry.filesInside.begin(), entry.filesInside.end());
                continue;
            }
            // Links and other special entries are neither counted nor offered: a link is not a file of the mod.
            if (entry.name.starts_with('.') || !entry.isRegularFile)
                continue;
            // Without the table a loose file cannot be classed, so the whole result is empty, maps
            // already collected included.
            if (!scan.fileTypes)
                return {};
            // The lookup key is a dot and the lower-cased extension: Arena.UNR asks for ".unr".
            std::string extension = ".";
            extension += lowercased(extensionOf(entry.name));
            auto type = scan.fileTypes->find(extension);
            if (type == scan.fileTypes->end())
                continue;
            ++count;
            if (lowercased(type->second) == "maps")
                candidates.push_back(entry.name);
        }
        if (count == 0)
            return {};
        for (std::string_view candidate : candidates) {
            if (!equalIgnoringCase(extensionOf(candidate), "unr"))
                continue;
            std::string key = lowercased(candidate);
            if (scan.gameMaps.contains(key))
                continue;
            results.insert_or_assign(key, StartMap { folder.mod.name, std::string(withoutExtension(candidate)) });
        }
    }
    std::vector<std::pair<std::string, StartMap>> sorted;
    // The key is a new string, made before emplace_back moves map, so map can be read and moved in
    // one call. Upper case also decides where "_" sorts: DMZ comes before DM_A, while lower case
    // would reverse them.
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
    std::set<std::string> mods;
    // Folded, so Foo and foo count as one mod and the labels stay bare; the mod's name is added
    // from two distinct mods on.
    for (const StartMap& map : maps)
        mods.insert(caseFolded(map.mod));
    std::vector<std::string> labels;
    for (const StartMap& map : maps)
        labels.push_back(mods.size() < 2 ? map.map : map.map + "  (" + map.mod + ")");
    return labels;
}

std::optional<std::string> keptStartMap(const std::optional<std::string>& choice, const std::vector<StartMap>& maps)
{
    // Only the map is compared, with case: the choice stays even if a different mod now supplies
    // it.
    if (choice && std::any_of(maps.begin(), maps.end(), [&](const StartMap& map) { return map.map == *choice; }))
        return choice;
    return std::nullopt;
}

} // namespace kelvane
