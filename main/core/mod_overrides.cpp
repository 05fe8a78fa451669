#include "core/mod_overrides.h"

#include "core/mods_scan.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace kelvane {

std::vector<ModOverride> modOverrides(const ModsScan& scan)
{
    const std::vector<ModFolder>& folders = scan.folders;
    std::size_t total = 0;
    for (const ModFolder& folder : folders)
        total += folder.files.size();
    // Walking from the bottom of the list up, the first mod to claim a path is the one the engine loads it
    // from; every later claim of the same path loses to it. The keys point into the scan, which outlives
    // the map.
    std::unordered_map<std::string_view, std::size_t> winner;
    winner.reserve(total);
    std::vector<ModOverride> found;
    for (std::size_t index = folders.size(); index-- > 0;) {
        ModOverride lost { folders[index].mod.name, 0, {} };
        std::vector<bool> beatenBy(folders.size(), false);
        for (const std::string& path : folders[index].files) {
            auto [at, claimed] = winner.try_emplace(path, index);
            if (claimed || at->second == index)
                continue;
            ++lost.files;
            beatenBy[at->second] = true;
        }
        if (lost.files == 0)
            continue;
        for (std::size_t other = index + 1; other < folders.size(); ++other) {
            if (beatenBy[other])
                lost.winners.push_back(folders[other].mod.name);
        }
        found.push_back(std::move(lost));
    }
    std::reverse(found.begin(), found.end());
    return found;
}

} // namespace kelvane
