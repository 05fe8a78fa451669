/*
 * Feeds LineReader chunks of bytes and collects what its callback receives, to pin down how lines
 * are cut and cleaned. A line is delivered without its line feed once that feed arrives, wherever
 * the chunks were split, and invalid UTF-8 in it arrives as U+FFFD. Further tests cover very long
 * lines and the length limit, and the last one ties replacingInvalidUtf8 to isValidUtf8.
 */
#include "core/text/line_reader.h"
#include "core/text/text.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

struct ReaderCase {
    const char* title;
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
};

class LineReaderCases : public ::testing::TestWithParam<ReaderCase> { };

TEST_P(LineReaderCases, DeliversCompleteLines)
{
    std::vector<std::string> delivered;
    // Each view is copied into a string, so the test holds no view after the callback has
    // returned.
    LineReader reader([&](std::string_view line) { delivered.emplace_back(line); });
    for (const std::string& chunk : GetParam().chunks)
        reader.feed(chunk);
    EXPECT_EQ(delivered, GetParam().lines);
}

// One U+FFFD (EF BF BD) replaces the longest start that could still have become a character: E2 82
// and E0 A0 give one each, while ED A0 80 gives three and C0 AF two. Some literals are split
// because a hex escape takes in every hex digit after it, such as the b after \xFF.
INSTANTIATE_TEST_SUITE_P(Chunks, LineReaderCases,
    ::testing::Values(ReaderCase { "three lines in one chunk", { "STEP find\nPROGRESS 1\nDONE\n" },
                          { "STEP find", "PROGRESS 1", "DONE" } },
        ReaderCase { "a line over several chunks", { "PRO", "GRE", "SS 5", "0\nx" }, { "PROGRESS 50" } },
        ReaderCase { "two line feeds give an empty line", { "a\n\nb\n" }, { "a", "", "b" } },
        ReaderCase { "carriage return stays", { "DONE\r\n" }, { "DONE\r" } },
        ReaderCase { "no flush at the end", { "a\nlast line" }, { "a" } },
        ReaderCase { "a character split across chunks", { "EDITION x \xC3", "\xA9t\xC3\xA9\n" },
            { "EDITION x \xC3\xA9t\xC3\xA9" } },
        ReaderCase { "bad bytes become U+FFFD",
            { "a\xFF"
              "b\xE2\x82\n" },
            { "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD" } },
        ReaderCase { "a truncated sequence before a valid one",
            { "\xE0\xA0"
              "A\xF0\x9F\x98\x80\n" },
            { "\xEF\xBF\xBD"
              "A\xF0\x9F\x98\x80" } },
        ReaderCase { "surrogates and overlong forms", { "\xED\xA0\x80|\xC0\xAF\n" },
            { "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD" } }),
    [](const auto& info) {
        // Test names may not hold spaces or signs, so "bad bytes become U+FFFD" turns into
        // bad_bytes_become_U_FFFD.
        std::string name;
        for (const char* character = info.param.title; *character; ++character)
            name += std::isalnum(static_cast<unsigned char>(*character)) ? *character : '_';
        return name;
    });

TEST(LineReader, KeepsHugeLinesWhole)
{
    std::vector<std::string> delivered;
    LineReader reader([&](std::string_view line) { delivered.emplace_back(line); });
    std::string big(1 << 20, 'x');
    // 1,048,576 bytes go in as 256 chunks of 4096, and the line feed comes separately.
    for (size_t offset = 0; offset < big.size(); offset += 4096)
        reader.feed(std::string_view(big).substr(offset, 4096));
    reader.feed("\n");
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], big);
}

TEST(LineReader, DropsLinesPastTheLimit)
{
    std::vector<std::string> delivered;
    LineReader reader([&](std::string_view line) { delivered.emplace_back(line.substr(0, 8)); });
    std::string chunk(1 << 20, 'x');
    // The loop ends only once more than lineLimit bytes are in, so this line is too long and its
    // line feed must deliver nothing.
    for (std::size_t fed = 0; fed <= LineReader::lineLimit; fed += chunk.size())
        reader.feed(chunk);
    reader.feed("\nDONE\n");
    std::string whole(LineReader::lineLimit + 1, 'y');
    // The first line is one byte over the limit and is dropped; substr(1) makes the second exactly
    // lineLimit long.
    reader.feed(whole + "\n" + whole.substr(1) + "\n");
    EXPECT_EQ(delivered, (std::vector<std::string> { "DONE", "yyyyyyyy" })) << "a line at the limit is kept";
}

TEST(ReplacingInvalidUtf8, AgreesWithTheStrictCheck)
{
    for (std::string text :
        { std::string("plain"), std::string("\xC3\xA9"), std::string("\xF4\x90\x80\x80"), std::string("\x80") }) {
        std::string replaced = replacingInvalidUtf8(text);
        EXPECT_TRUE(isValidUtf8(replaced));
        // Text must come back unchanged exactly when it was valid. F4 90 80 80 would encode a
        // value just past U+10FFFF, and 80 is a continuation byte with no start.
        EXPECT_EQ(replaced == text, isValidUtf8(text));
    }
}

} // namespace
} // namespace kelvane
