/*
 * Checks reading text from the walk over lines up to whole files. Lines splits a text into views
 * without copying it, and the kind of line breaks decides where. readFileTail gives the end of a
 * file starting at a whole line, while readSmallFile and readUtf8File give a file within a size
 * limit or nullopt with the reason. Files that are missing or of the wrong kind are an ordinary
 * result, not an exception.
 */
#include "core/files/text_file.h"
#include "core/text/lines.h"
#include "core/text/text.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kelvane {
namespace {

struct LinesCase {
    const char* title;
    std::string text;
    LineBreaks breaks;
    // Views of string literals, which outlive every copy GoogleTest makes of the case; views into
    // text would be left behind by a copy.
    std::vector<std::string_view> lines;
};

class LinesCases : public ::testing::TestWithParam<LinesCase> { };

TEST_P(LinesCases, WalksTheLinesInPlace)
{
    std::vector<std::string_view> walked;
    for (std::string_view line : Lines(GetParam().text, GetParam().breaks)) {
        // Equal contents would not reveal a copied line, so the pointers are checked to lie within
        // the original text.
        EXPECT_TRUE(line.data() >= GetParam().text.data()
            && line.data() + line.size() <= GetParam().text.data() + GetParam().text.size())
            << "a view into the text";
        walked.push_back(line);
    }
    EXPECT_EQ(walked, GetParam().lines);
}

// The text after the last break is a line too, even when empty, so seven breaks in every_newline
// give eight lines, with "\r\n" counting as one. U+0085 and U+2028 start with the bytes C2 and E2,
// but so do U+00A0 and U+2027, which break nothing. The lone E2 at the end must not make the walk
// read past the text.
INSTANTIATE_TEST_SUITE_P(Texts, LinesCases,
    ::testing::Values(LinesCase { "empty", "", LineBreaks::lineFeeds, { "" } },
        LinesCase { "final_line_feed_ends_with_an_empty_line", "a\n", LineBreaks::lineFeeds, { "a", "" } },
        LinesCase { "carriage_returns_stay_in_line_feed_lines", "a\r\n\rb", LineBreaks::lineFeeds, { "a\r", "\rb" } },
        LinesCase { "every_newline", "a\r\nb\rc\vd\u0085e\u2028f\u2029g\n", LineBreaks::newlines,
            { "a", "b", "c", "d", "e", "f", "g", "" } },
        LinesCase { "lead_bytes_that_start_no_break", "\xC2\xA0x\xE2\x80\xA7y\xE2", LineBreaks::newlines,
            { "\xC2\xA0x\xE2\x80\xA7y\xE2" } }),
    [](const auto& info) { return std::string(info.param.title); });

struct TailCase {
    const char* title;
    std::string contents;
    std::size_t limit;
    // nullopt means the file could not be read; an empty string means it was read but no line
    // starts within the limit.
    std::optional<std::string> tail;
};

class FileTail : public ::testing::TestWithParam<TailCase> { };

TEST_P(FileTail, KeepsOnlyWholeLines)
{
    testing::TemporaryFolder folder;
    auto file = folder.write("log", GetParam().contents);
    EXPECT_EQ(readFileTail(file, GetParam().limit), GetParam().tail);
}

// The limit counts bytes and is inclusive: the five bytes of "abc\nd" fit a limit of 5 and come
// back whole, first line included.
INSTANTIATE_TEST_SUITE_P(Files, FileTail,
    ::testing::Values(TailCase { "small_file_whole", "a\nb", 16, "a\nb" },
        TailCase { "exactly_the_limit_is_whole", "abc\nd", 5, "abc\nd" },
        // "[Mods] x" cut to "s] x" must not be read as a line of its own.
        TailCase { "the_cut_line_is_left_out", "[Mods] x\nlast\n", 9, "last\n" },
        TailCase { "a_cut_character_goes_with_its_line", "\xC3\xA9\xC3\xA9\nz", 4, "z" },
        TailCase { "no_line_start_in_the_tail", "one very long line", 5, "" }),
    [](const auto& info) { return std::string(info.param.title); });

TEST(FileTail, OnlyRegularFilesAreRead)
{
    testing::TemporaryFolder folder;
    EXPECT_EQ(readFileTail(folder / "absent", 16), std::nullopt);
    EXPECT_EQ(readFileTail(folder.folder("dir"), 16), std::nullopt);
    // ASSERT, since without the fifo the path would merely be absent and the check below would
    // pass for the wrong reason.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(readFileTail(folder / "fifo", 16), std::nullopt) << "and does not wait for a writer";
}

TEST(SmallFile, ReadWholeOrNotAtAllWithTheReason)
{
    testing::TemporaryFolder folder;
    auto file = folder.write("f", "12345");
    std::error_code why;
    EXPECT_EQ(readSmallFile(file, 5, &why), "12345");
    // Success leaves no error in why. The last check of this test shows that this also holds when
    // an earlier call had set one.
    EXPECT_FALSE(why);
    EXPECT_EQ(readSmallFile(file, 4, &why), std::nullopt);
    EXPECT_EQ(why, std::errc::file_too_large);
    EXPECT_EQ(readSmallFile(folder / "absent", 4, &why), std::nullopt);
    EXPECT_EQ(why, std::errc::no_such_file_or_directory);
    EXPECT_EQ(readSmallFile(folder.folder("dir"), 4, &why), std::nullopt);
    EXPECT_EQ(why, std::errc::invalid_argument);

    auto latin1 = folder.write("latin1", "caf\xE9");
    // readSmallFile hands out bytes as they are, and the reason is optional; checking for UTF-8 is
    // what readUtf8File adds.
    EXPECT_EQ(readSmallFile(latin1, 16), "caf\xE9");
    EXPECT_EQ(readUtf8File(latin1, 16, &why), std::nullopt);
    EXPECT_EQ(why, std::errc::illegal_byte_sequence);
    EXPECT_EQ(readUtf8File(folder.write("utf8", "caf\xC3\xA9"), 16, &why), "caf\xC3\xA9");
    EXPECT_FALSE(why);
}

} // namespace
} // namespace kelvane
