/*
 * Checks how the mods recorded in save slots are read and turned into notices. readSlot decodes
 * the header of one file, slotMods gives such results for the files of a game folder with their
 * slot numbers, and noticeLines compares them with the enabled mods and words the differences. The
 * helpers write a header piece by piece, as magic text, version, count and names, so that the
 * cases can cut or falsify each part. An empty optional means a slot that is there but cannot be
 * read, and it leads to no notice.
 */
#include "core/mods/save_slots.h"
#include "temporary_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kelvane {
namespace {

using testing::TemporaryFolder;

std::string integer(std::int32_t value)
{
    std::string bytes;
    // Lowest byte first, so 257 becomes 01 01 00 00. The unsigned cast makes the shift plain for
    // negative numbers too: -1 gives ff ff ff ff.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF));
    return bytes;
}

// The length counts bytes, not characters, and a single byte can state at most 127. Longer names
// need a prefix written by hand, as in the case with 128 letters.
std::string text(std::string_view value) { return static_cast<char>(value.size()) + std::string(value); }

const std::string magic = text("KV1SAV");

std::string current(const std::vector<std::string>& mods)
{
    // The count is taken from the names, so this makes only consistent headers. Cases with a wrong
    // count put the pieces together themselves.
    std::string bytes = magic + integer(5) + integer(static_cast<std::int32_t>(mods.size()));
    for (const std::string& mod : mods)
        bytes += text(mod);
    return bytes;
}

struct SlotCase {
    const char* title;
    std::string bytes;
    // No value means an unreadable header, which is not the same as a slot with an empty list.
    std::optional<SlotMods> slot;
};

class ReadSlot : public ::testing::TestWithParam<SlotCase> { };

TEST_P(ReadSlot, ReadsTheHeader) { EXPECT_EQ(readSlot(GetParam().bytes), GetParam().slot); }

// A length comes in groups of seven bits, lowest first, and a set high bit says that another byte
// follows: 80 01 is 0 + 1 * 128 = 128. The fifth byte is the last and at most 7, as 4 * 7 + 3 bits
// make 31. Zero spread over five bytes is still accepted. Legacy slots need nothing after the
// version. Names must be valid UTF-8, so the overlong form c0 af and the surrogate ed a0 80 are
// refused.
INSTANTIATE_TEST_SUITE_P(Headers, ReadSlot,
    ::testing::Values(SlotCase { "legacy", magic + integer(3), SlotMods { {}, true } },
        SlotCase { "legacy_version_1_with_more_bytes", magic + integer(1) + "rest", SlotMods { {}, true } },
        SlotCase { "current_without_mods", current({}), SlotMods { {}, false } },
        SlotCase { "current_with_mods_and_trailing_bytes", current({ "A", "Caf\u00E9" }) + "engine data",
            SlotMods { { "A", "Caf\u00E9" }, false } },
        SlotCase { "two_byte_length", magic + integer(5) + integer(1) + "\x80\x01" + std::string(128, 'x'),
            SlotMods { { std::string(128, 'x') }, false } },
        SlotCase { "five_byte_length_of_zero", magic + integer(5) + integer(1) + std::string("\x80\x80\x80\x80\x00", 5),
            SlotMods { { "" }, false } },
        SlotCase { "empty", "", std::nullopt }, SlotCase { "wrong_magic", text("KV1SAW") + integer(3), std::nullopt },
        SlotCase { "magic_with_wrong_length", "\x07KV1SAV?" + integer(3), std::nullopt },
        SlotCase { "version_0", magic + integer(0), std::nullopt },
        SlotCase { "version_6", magic + integer(6), std::nullopt },
        SlotCase { "version_cut", magic + "\x05\x00", std::nullopt },
        SlotCase { "count_cut", magic + integer(5) + "\x01", std::nullopt },
        SlotCase { "count_negative", magic + integer(5) + integer(-1), std::nullopt },
        SlotCase { "count_257", magic + integer(5) + integer(257), std::nullopt },
        SlotCase { "fewer_names_than_counted", magic + integer(5) + integer(2) + text("A"), std::nullopt },
        SlotCase { "name_past_the_end", magic + integer(5) + integer(1) + "\x05" + "abc", std::nullopt },
        SlotCase { "length_past_the_end_with_31_bits", magic + integer(5) + integer(1) + "\xFF\xFF\xFF\xFF\x07",
            std::nullopt },
        SlotCase {
            "fifth_length_byte_above_7", magic + integer(5) + integer(1) + "\x80\x80\x80\x80\x08", std::nullopt },
        SlotCase { "sixth_length_byte", magic + integer(5) + integer(1) + "\x80\x80\x80\x80\x80\x00", std::nullopt },
        SlotCase { "length_cut", magic + integer(5) + integer(1) + "\x80", std::nullopt },
        SlotCase { "invalid_utf8_name", magic + integer(5) + integer(1) + text("\xC0\xAF"), std::nullopt },
        SlotCase { "surrogate_name", magic + integer(5) + integer(1) + text("\xED\xA0\x80"), std::nullopt }),
    [](const auto& info) { return std::string(info.param.title); });

TEST(ReadSlot, EveryCutOfAHeaderIsUnreadable)
{
    std::string header = current({ "Hats", "Boots" });
    // The header has 7 + 4 + 4 + 5 + 6 = 26 bytes, so lengths 0 to 25 must fail, even 20, which
    // ends cleanly after the first name.
    for (size_t length = 0; length < header.size(); ++length)
        EXPECT_EQ(readSlot(header.substr(0, length)), std::nullopt) << length;
    EXPECT_EQ(readSlot(header), (SlotMods { { "Hats", "Boots" }, false }));
}

TEST(ReadSlot, TheLargestCountIsRead)
{
    // This is the upper bound: the table above has 257 refused.
    std::vector<std::string> mods(256, "m");
    EXPECT_EQ(readSlot(current(mods)), (SlotMods { mods, false }));
}

TEST(SlotMods, ReadsTheSixSlotFiles)
{
    TemporaryFolder game;
    // Nothing has been written yet, and a game without saves gives an empty list.
    EXPECT_TRUE(slotMods(game.path()).empty());
    game.write("Save/save0.kv1sav", current({ "A" }));
    game.write("Save/save2.kv1sav", "junk");
    game.write("Save/save5.kv1sav", magic + integer(2));
    // Slot files end at save5, and their names are matched with their case, so neither this file
    // nor the next may show up in the result.
    game.write("Save/save6.kv1sav", current({}));
    game.write("Save/Save1.KV1SAV", current({}));
    // A folder in the place of a slot file counts as unreadable, not as absent.
    game.folder("Save/save3.kv1sav");
    // Files count from 0 and slots from 1, so save0 is slot 1 and save5 is slot 6. Slots 2 and 5
    // have no file and are left out, while the junk in save2 keeps slot 3 in the list without a
    // value.
    std::vector<std::pair<int, std::optional<SlotMods>>> expected { { 1, SlotMods { { "A" }, false } },
        { 3, std::nullopt }, { 4, std::nullopt }, { 6, SlotMods { {}, true } } };
    EXPECT_EQ(slotMods(game.path()), expected);
}

// Only the start of a slot file is read, however large it is.
TEST(SlotMods, AHugeSlotFileIsReadOnlyAtItsStart)
{
    TemporaryFolder game;
    auto path = game.write("Save/save1.kv1sav", current({ "A" }));
    // Extends the file to 2^30 bytes behind the header without writing them, so the test itself
    // stays quick.
    ASSERT_EQ(::truncate(path.c_str(), 1ll << 30), 0);
    EXPECT_EQ(slotMods(game.path()),
        (std::vector<std::pair<int, std::optional<SlotMods>>> { { 2, SlotMods { { "A" }, false } } }));
}

struct NoticeCase {
    const char* title;
    std::vector<std::string> enabled;
    std::vector<std::pair<int, std::optional<SlotMods>>> slots;
    std::vector<std::string> lines;
};

class NoticeLines : public ::testing::TestWithParam<NoticeCase> { };

TEST_P(NoticeLines, WordsTheSlotsThatDiffer)
{
    EXPECT_EQ(noticeLines(GetParam().enabled, GetParam().slots), GetParam().lines);
}

// Such a slot has no list to compare, so the outcome depends on whether a mod is enabled.
const SlotMods legacy { {}, true };
const std::string otherOne
    = "Slot 1 was saved with other mods: loading it restarts its level with the progress you had "
      "when you entered it.";

// Names match regardless of case and Unicode normalization, but their order counts: A, B is not B,
// A. Slots are sorted and share one line per kind of difference, with other mods first. With A
// enabled, slots given as 5, 3, 2, 1 yield one line for 2 and 5 and another for 3, while slot 1
// matches. The wording follows the number of slots, from "it does not" to "they do not".
INSTANTIATE_TEST_SUITE_P(Slots, NoticeLines,
    ::testing::Values(NoticeCase { "nothing", { "A" }, {}, {} },
        NoticeCase { "legacy_without_mods", {}, { { 1, legacy } }, {} },
        NoticeCase { "legacy_with_mods", { "A" }, { { 4, legacy } },
            { "Slot 4 was saved by an older version: it does not load while mods are on." } },
        NoticeCase { "empty_current_without_mods", {}, { { 1, SlotMods {} } }, {} },
        NoticeCase { "empty_current_with_a_mod", { "A" }, { { 1, SlotMods {} } }, { otherOne } },
        NoticeCase { "same_mods", { "A", "B" }, { { 1, SlotMods { { "A", "B" } } } }, {} },
        NoticeCase { "same_mods_other_case", { "A", "B" }, { { 1, SlotMods { { "a", "b" } } } }, {} },
        NoticeCase { "same_mods_other_normalization", { "Caf\u00E9" }, { { 1, SlotMods { { "CAFE\u0301" } } } }, {} },
        NoticeCase { "same_mods_other_order", { "B", "A" }, { { 1, SlotMods { { "A", "B" } } } }, { otherOne } },
        NoticeCase { "unreadable_ignored", { "A" }, { { 1, std::nullopt } }, {} },
        NoticeCase { "groups_in_slot_order", { "A" },
            { { 5, SlotMods { { "B" } } }, { 3, legacy }, { 2, SlotMods {} }, { 1, SlotMods { { "A" } } } },
            { "Slots 2 and 5 were saved with other mods: loading them restarts their level with the progress "
              "you had when you entered it.",
                "Slot 3 was saved by an older version: it does not load while mods are on." } },
        NoticeCase { "three_slots", { "A" }, { { 6, legacy }, { 1, legacy }, { 3, legacy } },
            { "Slots 1, 3 and 6 were saved by an older version: they do not load while mods are on." } }),
    [](const auto& info) { return std::string(info.param.title); });

} // namespace
} // namespace kelvane
