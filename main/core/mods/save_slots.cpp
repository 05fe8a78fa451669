/*
 * Decodes the headers of save files and words a notice for slots whose mods differ from those now
 * on. slotMods reads the files and readSlot decodes them through HeaderReader; noticeLines passes
 * such pairs to slotGroups, which sorts and splits them. A header has three outcomes that stay
 * apart throughout: unreadable (nothing), legacy without names, and a list of names.
 */
#include "core/mods/save_slots.h"

#include "core/files/files.h"
#include "core/mods/mod_list.h"
#include "core/text/text.h"
#include "core/text/unicode_text.h"

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

namespace kelvane {

namespace {

// A cursor over borrowed bytes, which must outlive it. A successful read moves m_position past the
// value; after a failed string() it may rest mid-value, so reading has to stop at the first
// failure, as readSlot does.
class HeaderReader {
public:
    explicit HeaderReader(std::string_view bytes)
        : m_bytes(bytes)
    {
    }

    // Reads a length in groups of 7 bits, lowest first, with the high bit marking that more
    // follow, then that many bytes of UTF-8. For example 0x85 0x01 gives 5 + (1 << 7) = 133.
    std::optional<std::string> string()
    {
        std::uint32_t length = 0;
        for (int index = 0;; ++index) {
            if (m_position >= m_bytes.size())
                return std::nullopt;
            auto byte = static_cast<unsigned char>(m_bytes[m_position++]);
            if (index == 4) {
                // The fifth byte carries the last 4 of 31 bits and cannot ask for a sixth.
                if (byte > 7)
                    return std::nullopt;
                length |= static_cast<std::uint32_t>(byte) << 28;
                break;
            }
            length |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * index);
            if (!(byte & 0x80))
                break;
        }
        // m_position never passes the end, so the subtraction cannot wrap. Without this check
        // substr would quietly return a shorter text.
        if (m_bytes.size() - m_position < length)
            return std::nullopt;
        std::string_view text = m_bytes.substr(m_position, length);
        if (!isValidUtf8(text))
            return std::nullopt;
        m_position += length;
        return std::string(text);
    }

    std::optional<std::int32_t> integer()
    {
        if (m_bytes.size() - m_position < 4)
            return std::nullopt;
        std::uint32_t value = 0;
        // Little-endian, so the loop starts at the highest byte: 05 00 00 00 gives 5.
        for (int index = 3; index >= 0; --index)
            value = value << 8 | static_cast<unsigned char>(m_bytes[m_position + static_cast<size_t>(index)]);
        m_position += 4;
        return static_cast<std::int32_t>(value);
    }

private:
    std::string_view m_bytes;
    size_t m_position = 0;
};

std::string slotList(const std::vector<int>& numbers)
{
    std::vector<std::string> texts;
    for (int number : numbers)
        texts.push_back(std::to_string(number));
    return joinedAsList(texts);
}

} // namespace

void PrintTo(const SlotMods& value, std::ostream* out)
{
    *out << (value.legacy ? "{legacy" : "{");
    for (const std::string& mod : value.mods)
        *out << ' ' << mod;
    *out << '}';
}

std::optional<SlotMods> readSlot(std::string_view bytes)
{
    HeaderReader reader(bytes);
    // A failed read compares unequal too, so this also covers input too short to hold the string.
    if (reader.string() != "KV1SAV")
        return std::nullopt;
    auto version = reader.integer();
    if (!version || *version < 1 || *version > 5)
        return std::nullopt;
    if (*version < 5)
        return SlotMods { {}, true };
    auto count = reader.integer();
    if (!count || *count < 0 || *count > 256)
        return std::nullopt;
    SlotMods slot;
    for (std::int32_t index = 0; index < *count; ++index) {
        auto name = reader.string();
        if (!name)
            return std::nullopt;
        slot.mods.push_back(std::move(*name));
    }
    return slot;
}

std::vector<std::pair<int, std::optional<SlotMods>>> slotMods(const std::filesystem::path& game)
{
    std::vector<std::pair<int, std::optional<SlotMods>>> slots;
    for (int file = 0; file <= 5; ++file) {
        std::filesystem::path path = game / ("Save/save" + std::to_string(file) + ".kv1sav");
        auto bytes = readFile(path, slotReadLimit);
        // O_NONBLOCK keeps the probe from waiting on a FIFO that has no writer.
        if (!bytes) {
            // A slot that cannot be opened does not exist; one that opens but cannot be read is empty.
            int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (descriptor < 0)
                continue;
            ::close(descriptor);
        }
        // File numbers 0 to 5 become slots 1 to 6. Missing bytes are decoded as empty input, so
        // the slot is still listed, without a header.
        slots.emplace_back(file + 1, readSlot(bytes.value_or(std::string())));
    }
    return slots;
}

SlotGroups slotGroups(
    const std::vector<std::string>& enabled, std::vector<std::pair<int, std::optional<SlotMods>>> slots)
{
    std::stable_sort(
        slots.begin(), slots.end(), [](const auto& first, const auto& second) { return first.first < second.first; });
    SlotGroups groups;
    for (const auto& [number, slot] : slots) {
        if (!slot)
            continue;
        // Order counts and case does not: A, B differs from B, A but equals a, b. The size test
        // must come first, since this std::equal assumes the second range is at least as long as
        // the first.
        bool matches = slot->mods.size() == enabled.size()
            && std::equal(enabled.begin(), enabled.end(), slot->mods.begin(),
                [](const std::string& first, const std::string& second) { return equalIgnoringCase(first, second); });
        // A legacy slot has no names, so it matches, and goes unmentioned, exactly when no mods
        // are on.
        if (matches)
            continue;
        (slot->legacy ? groups.legacy : groups.otherMods).push_back(number);
    }
    return groups;
}

std::vector<std::string> noticeLines(
    const std::vector<std::string>& enabled, std::vector<std::pair<int, std::optional<SlotMods>>> slots)
{
    // Bound by position: these names must follow the member order of SlotGroups.
    auto [otherMods, legacy] = slotGroups(enabled, std::move(slots));
    std::vector<std::string> lines;
    if (otherMods.size() == 1)
        lines.push_back("Slot " + slotList(otherMods)
            + " was saved with other mods: loading it restarts its level with the progress you had when "
              "you entered it.");
    else if (otherMods.size() > 1)
        lines.push_back("Slots " + slotList(otherMods)
            + " were saved with other mods: loading them restarts their level with the progress you had "
              "when you entered it.");
    if (legacy.size() == 1)
        lines.push_back(
            "Slot " + slotList(legacy) + " was saved by an older version: it does not load while mods are on.");
    else if (legacy.size() > 1)
        lines.push_back(
            "Slots " + slotList(legacy) + " were saved by an older version: they do not load while mods are on.");
    return lines;
}

} // namespace kelvane
