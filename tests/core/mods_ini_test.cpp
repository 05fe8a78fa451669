/*
 * Checks the reading and rewriting of the Mods section as pure text, without touching the disk.
 * enabledMods turns a text into the list of names, and withEnabledMods returns the text with the
 * entries of its first section replaced. Both work from tables of input and expected output. The
 * later tests feed the output of one into the other, since a rewritten text must read back as the
 * names just written.
 */
#include "core/mods/mods_ini.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// names is the expected result, in the order of the file and in the spelling of the first
// occurrence.
struct ReadCase {
    const char* title;
    std::string ini;
    std::vector<std::string> names;
};

class EnabledMods : public ::testing::TestWithParam<ReadCase> { };

TEST_P(EnabledMods, ReadsTheLauncherSections) { EXPECT_EQ(enabledMods(GetParam().ini), GetParam().names); }

INSTANTIATE_TEST_SUITE_P(Texts, EnabledMods,
    ::testing::Values(ReadCase { "empty", "", {} },
        ReadCase { "any_case_header_key_and_comment", "[mods]\n  ENABLED = A ; the first\n", { "A" } },
        ReadCase {
            "duplicates_ignoring_case_keep_the_first", "[Mods]\nEnabled=A\nenabled=a\nEnabled=B\n", { "A", "B" } },
        ReadCase { "empty_value_and_lines_without_equals", "[Mods]\nEnabled=\nEnabled\nEnabled = ;x\nOther=Q\n", {} },
        ReadCase { "entries_outside_the_section", "Enabled=X\n[Core]\nEnabled=Y\n[Mods]\nEnabled=Z\n", { "Z" } },
        ReadCase { "header_with_trailing_text_is_not_the_section", "[Mods] x\nEnabled=A\n", {} },
        ReadCase {
            "two_sections_both_read", "[Mods]\nEnabled=A\n[Other]\n[MODS]\nEnabled=B\nEnabled=a\n", { "A", "B" } },
        ReadCase { "every_newline_character",
            "[Mods]\rEnabled=A\vEnabled=B\fEnabled=C\u0085Enabled=D\u2028Enabled=E\u2029Enabled=F\r\nEnabled=G",
            { "A", "B", "C", "D", "E", "F", "G" } },
        ReadCase { "unicode_spaces_are_trimmed", "[Mods]\n\u3000Enabled\u00A0=\t\u2003Hats\u202F\n", { "Hats" } },
        ReadCase { "other_whitespace_is_part_of_the_name", "[Mods]\nEnabled=\u200BHats\n", { "\u200BHats" } },
        // The same letters in composed and decomposed form are one name.
        ReadCase { "canonically_equivalent_names_are_one", "[Mods]\nEnabled=Caf\u00E9\nEnabled=CAFE\u0301\n",
            { "Caf\u00E9" } },
        ReadCase { "full_case_folding", "[Mods]\nEnabled=Stra\u00DFe\nEnabled=STRASSE\n", { "Stra\u00DFe" } }),
    [](const auto& info) { return std::string(info.param.title); });

struct RewriteCase {
    const char* title;
    std::string ini;
    std::vector<std::string> names;
    std::string expected;
};

class WithEnabledMods : public ::testing::TestWithParam<RewriteCase> { };

TEST_P(WithEnabledMods, RewritesTheFirstSection)
{
    const RewriteCase& item = GetParam();
    std::string text = withEnabledMods(item.ini, item.names);
    EXPECT_EQ(text, item.expected);
    // Rewriting must be stable, or each save would add blank lines or move entries a little
    // further.
    EXPECT_EQ(withEnabledMods(text, item.names), text) << "a second rewrite changes nothing";
}

// Old entries are removed, and the new ones go after the last line of the section that is not
// blank. In keeps_other_lines_in_place, Enabled=Old goes away and Enabled=New lands below Note=x,
// before the blank line that sets off [Other]. Without such a line they follow the header
// directly. A lone carriage return ends a line when read but is written back as a line feed.
INSTANTIATE_TEST_SUITE_P(Texts, WithEnabledMods,
    ::testing::Values(RewriteCase { "empty_with_names", "", { "A", "B" }, "[Mods]\nEnabled=A\nEnabled=B\n" },
        RewriteCase { "empty_without_names", "", {}, "[Mods]\n" },
        RewriteCase { "keeps_other_lines_in_place", "[Core]\nKey=1\n\n[Mods]\nEnabled=Old\nNote=x\n\n[Other]\n",
            { "New" }, "[Core]\nKey=1\n\n[Mods]\nNote=x\nEnabled=New\n\n[Other]\n" },
        RewriteCase {
            "appends_a_section_after_a_blank_line", "[Core]\nKey=1", { "A" }, "[Core]\nKey=1\n\n[Mods]\nEnabled=A\n" },
        RewriteCase {
            "no_extra_blank_line_after_a_blank_one", "[Core]\n  \n", { "A" }, "[Core]\n  \n[Mods]\nEnabled=A\n" },
        RewriteCase { "header_with_comment_is_the_section", "[Mods] ; mine\r\nenabled = C\r\n", { "A", "B" },
            "[Mods] ; mine\r\nEnabled=A\r\nEnabled=B\r\n" },
        RewriteCase { "only_the_first_section_changes", "[Mods]\nEnabled=A\n[X]\n[Mods]\nEnabled=B\n", { "C" },
            "[Mods]\nEnabled=C\n[X]\n[Mods]\nEnabled=B\n" },
        RewriteCase { "names_as_given_without_duplicate_check", "", { "A", "a", "=x" },
            "[Mods]\nEnabled=A\nEnabled=a\nEnabled==x\n" },
        RewriteCase { "whitespace_and_comments_of_other_lines_kept", "[Mods]\n  ; note  \n\tKey = v ;c\n", { "A" },
            "[Mods]\n  ; note  \n\tKey = v ;c\nEnabled=A\n" },
        // A header ended by a lone LF in a CR LF file is still the section; every line then ends with CR LF.
        RewriteCase { "mixed_line_endings", "[Core]\r\nKey=1\r\n[Mods]\nEnabled=Old\r\nEnabled=Two\n\r\n[Other]\r\n",
            { "New" }, "[Core]\r\nKey=1\r\n[Mods]\r\nEnabled=New\r\n\r\n[Other]\r\n" },
        RewriteCase { "lone_carriage_returns", "[Mods]\rEnabled=Old\r", { "New" }, "[Mods]\nEnabled=New\n" },
        // Names that cannot come back as themselves are never written, so they cannot corrupt the file.
        RewriteCase { "unwritable_names_left_out", "[Mods]\nEnabled=Old\n",
            { "Good", "semi;colon", "line\nbreak", "car\rriage", "sep\u2028arator", " padded", "tab\t", "", "bad\xFF",
                "Also good" },
            "[Mods]\nEnabled=Good\nEnabled=Also good\n" }),
    [](const auto& info) { return std::string(info.param.title); });

TEST(ModsIni, MixedLineEndingsReadBackOnlyTheNewEntries)
{
    std::string ini = "[Core]\r\nKey=1\r\n[Mods]\nEnabled=Old\r\n";
    // Old would turn up in either result if the line after the differently ended header were not
    // seen as part of the section.
    EXPECT_EQ(enabledMods(withEnabledMods(ini, { "New" })), std::vector<std::string> { "New" });
    EXPECT_EQ(enabledMods(withEnabledMods(ini, {})), std::vector<std::string> {});
}

// Compared whole rather than with EXPECT_EQ: a diff of a million lines would not end.
TEST(ModsIni, AMegabyteOfBlankLinesInTheSection)
{
    std::string blanks;
    // This makes 262,144 lines of three bytes, 786,432 bytes in all. Work that grew with the
    // square of the line count would show as a very slow test.
    for (int line = 0; line < 1 << 18; ++line)
        blanks += " \t\n";
    std::string ini = "[Mods]\nEnabled=A\n" + blanks + "Enabled=C\n\n\n[Other]\nK=1\n";
    EXPECT_EQ(enabledMods(ini), (std::vector<std::string> { "A", "C" }));
    std::string rewritten = withEnabledMods(ini, { "B", "A" });
    // The blank lines between the two old entries stay, while the new entries move up to the
    // header because nothing else in the section holds text.
    EXPECT_TRUE(rewritten == "[Mods]\nEnabled=B\nEnabled=A\n" + blanks + "\n\n[Other]\nK=1\n");
    EXPECT_EQ(enabledMods(rewritten), (std::vector<std::string> { "B", "A" }));
}

TEST(ModsIni, WritableNames)
{
    // An equals sign or a bracket is harmless inside a value, since the line is split at its first
    // equals sign and starts with Enabled. Inner spaces are kept.
    for (const char* name : { "Hats", "Caf\u00E9", "a=b", "[x]", "in side" })
        EXPECT_TRUE(isWritableModName(name)) << name;
    // None of these could be read back unchanged: they are empty, cut at a comment or a line
    // break, trimmed at an end, or not UTF-8.
    for (const char* name : { "", "a;b", "a\nb", "a\u0085b", "\u00A0a", "a ", "\xC3" })
        EXPECT_FALSE(isWritableModName(name)) << name;
}

TEST(ModsIni, LocationInsideAGameFolder)
{
    // No such folder is made here, so the location has to follow from the path alone.
    EXPECT_EQ(modsIniURL("/games/one"), std::filesystem::path("/games/one/KelvaneData/Mods.ini"));
}

} // namespace
} // namespace kelvane
