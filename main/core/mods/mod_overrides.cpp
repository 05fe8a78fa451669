#include "core/mods/mod_overrides.h"

#include "core/mods/mods_scan.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace kelvane {

namespace {

// Which mod wins each file, keyed by the file's folder (a number shared by all mods) and its folded name.
// Open addressing in one flat array of small slots: a refresh may hold a hundred thousand files, and a
// node per file would cost more than the walk that found them.
class Winners {
public:
    static constexpr std::uint32_t none = UINT32_MAX;

    Winners(const std::vector<ModFolder>& folders, std::size_t files)
        : m_folders(folders)
        , m_slots(std::bit_ceil(std::max<std::size_t>(16, files + files / 4)))
        , m_mask(m_slots.size() - 1)
    {
    }

    // The mod already holding the file, or none after making mod its holder.
    std::uint32_t claim(std::uint32_t folder, std::uint32_t mod, std::uint32_t file)
    {
        const ModFiles& files = m_folders[mod].files;
        std::string_view name = files.name(files.files[file]);
        std::size_t hash = std::hash<std::string_view>()(name) ^ (std::size_t(folder) * 0x9E3779B97F4A7C15u);
        auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
            Slot& slot = m_slots[at];
            if (slot.mod == none) {
                slot = { tag, folder, mod, file };
                return none;
            }
            if (slot.tag == tag && slot.folder == folder) {
                const ModFiles& held = m_folders[slot.mod].files;
                if (held.name(held.files[slot.file]) == name)
                    return slot.mod;
            }
        }
    }

private:
    struct Slot {
        std::uint32_t tag = 0; // the upper half of the hash, which the slot's place does not tell
        std::uint32_t folder = 0;
        std::uint32_t mod = none;
        std::uint32_t file = 0;
    };
    const std::vector<ModFolder>& m_folders;
    std::vector<Slot> m_slots;
    std::size_t m_mask;
};

} // namespace

std::vector<ModOverride> modOverrides(const ModsScan& scan)
{
    const std::vector<ModFolder>& folders = scan.folders;
    // Folders get numbers shared by every mod. Only a folder that two mods or more have can hold a file
    // that one of them overrides, so the files of every other folder never enter the table.
    std::unordered_map<std::string_view, std::uint32_t> folderNumbers;
    std::vector<std::vector<std::uint32_t>> numbers(folders.size());
    std::vector<std::uint32_t> providers;
    std::vector<std::uint32_t> lastProvider;
    for (std::size_t index = 0; index < folders.size(); ++index) {
        for (const std::string& path : folders[index].files.folders) {
            auto [at, added] = folderNumbers.try_emplace(path, static_cast<std::uint32_t>(folderNumbers.size()));
            if (added) {
                providers.push_back(0);
                lastProvider.push_back(Winners::none);
            }
            if (lastProvider[at->second] != index) {
                lastProvider[at->second] = static_cast<std::uint32_t>(index);
                ++providers[at->second];
            }
            numbers[index].push_back(at->second);
        }
    }
    std::size_t shared = 0;
    for (std::size_t index = 0; index < folders.size(); ++index) {
        for (const ModFile& file : folders[index].files.files)
            shared += providers[numbers[index][file.folder]] > 1;
    }

    // Walking from the bottom of the list up, the first mod to claim a file is the one the engine loads it
    // from; every later claim of the same file loses to it. The keys point into the scan, which outlives
    // the table.
    Winners winners(folders, shared);
    std::vector<ModOverride> found;
    for (std::size_t index = folders.size(); index-- > 0;) {
        ModOverride lost { folders[index].mod.name, 0, {} };
        std::vector<bool> beatenBy(folders.size(), false);
        auto mod = static_cast<std::uint32_t>(index);
        const std::vector<ModFile>& files = folders[index].files.files;
        for (std::size_t file = 0; file < files.size(); ++file) {
            std::uint32_t folder = numbers[index][files[file].folder];
            if (providers[folder] < 2)
                continue;
            std::uint32_t holder = winners.claim(folder, mod, static_cast<std::uint32_t>(file));
            if (holder == Winners::none || holder == mod)
                continue;
            ++lost.files;
            beatenBy[holder] = true;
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
