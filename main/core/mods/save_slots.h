#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Save-slot headers record the mods that were on when a game was saved; the notice compares them with the
// mods on now.
namespace kelvane {

struct SlotMods {
    std::vector<std::string> mods;
    bool legacy = false; // an older header, which records no mods
    friend bool operator==(const SlotMods&, const SlotMods&) = default;
};

void PrintTo(const SlotMods& value, std::ostream* out);

// The header is near the start; nothing past this many bytes of a slot file is ever read.
inline constexpr std::size_t slotReadLimit = 65536;

std::optional<SlotMods> readSlot(std::string_view bytes);

// (slot number 1 to 6, header) for every slot file that exists, by ascending slot number.
std::vector<std::pair<int, std::optional<SlotMods>>> slotMods(const std::filesystem::path& game);

// The slots the notice speaks of, by ascending number: those saved with other mods than enabled, and
// those saved by an older version while mods are on. Slots that cannot be read are in neither.
struct SlotGroups {
    std::vector<int> otherMods;
    std::vector<int> legacy;
};
SlotGroups slotGroups(
    const std::vector<std::string>& enabled, std::vector<std::pair<int, std::optional<SlotMods>>> slots);

std::vector<std::string> noticeLines(
    const std::vector<std::string>& enabled, std::vector<std::pair<int, std::optional<SlotMods>>> slots);

} // namespace kelvane
