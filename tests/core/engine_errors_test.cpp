/*
 * Checks how a finished game's exit code and log become the message shown to the user, and two
 * neighbours of that step: reading an exit code from text and building the game's arguments.
 * errorLine picks a log line according to the code, and errorBanner puts code, line and log hint
 * into one sentence.
 */
#include "core/game/engine_errors.h"
#include "core/game/runtime_arguments.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

struct ErrorCase {
    const char* title;
    std::vector<std::string> lines;
    std::int32_t code;
    std::optional<std::string> line;
};

class ErrorLine : public ::testing::TestWithParam<ErrorCase> { };

TEST_P(ErrorLine, PicksTheTellingLine)
{
    std::string log;
    // Every line is terminated, so the empty_log case is really a log of one blank line.
    for (const std::string& line : GetParam().lines)
        log += line + "\n";
    EXPECT_EQ(errorLine(log, GetParam().code), GetParam().line);
}

// The code decides which lines count: a "[Mods] " line tells for 5 but not for 4 or 6. Matching is
// exact, so "[Mods]x" fails for want of the space and " [Mods] y" for its leading one. With two
// mods lines the later wins, whereas a crash line keeps its place before a later exception.
INSTANTIATE_TEST_SUITE_P(Logs, ErrorLine,
    ::testing::Values(ErrorCase { "game_folder_anywhere_in_the_line", { "x", "/g is not a game install, sorry", "y" },
                          4, "/g is not a game install, sorry" },
        ErrorCase { "game_folder_at_the_start", { "game install not found: /g" }, 4, "game install not found: /g" },
        ErrorCase { "game_folder_capitalised_is_not_it", { "Game install not found", " game install not found" }, 4,
            std::nullopt },
        ErrorCase { "mods_later_wins", { "[Mods] first", "[Mods] second", "other" }, 5, "[Mods] second" },
        ErrorCase { "mods_prefix_is_exact", { "[Mods]x", " [Mods] y", "[mods] z" }, 5, std::nullopt },
        ErrorCase { "map_ignores_mods_lines", { "[Mods] a" }, 6, std::nullopt },
        ErrorCase { "map", { "[Map] Tower is missing" }, 6, "[Map] Tower is missing" },
        ErrorCase {
            "crash_before_a_later_exception", { "[Crash] boom", "Unhandled exception. later" }, 139, "[Crash] boom" },
        ErrorCase { "exception_alone", { "Unhandled exception. System.Exception" }, 1,
            "Unhandled exception. System.Exception" },
        ErrorCase { "crash_kept_unchanged", { "[Crash] boom \t" }, -11, "[Crash] boom \t" },
        ErrorCase { "mods_lines_do_not_count_for_code_4", { "[Mods] a" }, 4, std::nullopt },
        ErrorCase { "empty_log", { "" }, 5, std::nullopt }),
    [](const auto& info) { return std::string(info.param.title); });

TEST(ErrorLine, LaterLineWinsAcrossAMegabyteOfLineFeeds)
{
    // The two lines are 1,048,576 line feeds apart, and the winning one has no line feed after it,
    // so an unterminated last line counts too.
    EXPECT_EQ(errorLine("[Mods] first" + std::string(1 << 20, '\n') + "[Mods] last", 5), "[Mods] last");
}

TEST(ErrorBanner, WithAndWithoutALine)
{
    // Blanks at the end of the line are trimmed, while the two spaces inside it stay.
    EXPECT_EQ(errorBanner("[Crash]  boom here \t ", 139, "L."),
        "The game stopped with an error (code 139): [Crash]  boom here See the log: L.");
    // Spaces are every Unicode space separator, as in the rest of the launcher's text handling.
    EXPECT_EQ(errorBanner("[Map] Tower\u00A0\u3000\t", 6, "L."),
        "The game stopped with an error (code 6): [Map] Tower See the log: L.");
    // A mods line does not tell for code 6, so the colon and the line are left out and a full stop
    // closes the sentence.
    EXPECT_EQ(errorBanner("[Mods] x", 6, "More \u2192 Open Logs."),
        "The game stopped with an error (code 6). See the log: More \u2192 Open Logs.");
    EXPECT_EQ(
        errorBanner("", -2147483647 - 1, "L."), "The game stopped with an error (code -2147483648). See the log: L.");
}

TEST(ExitCode, DecimalThirtyTwoBitsWithAnOptionalSign)
{
    EXPECT_EQ(parseExitCode("5"), 5);
    EXPECT_EQ(parseExitCode("+5"), 5);
    EXPECT_EQ(parseExitCode("-0"), 0);
    EXPECT_EQ(parseExitCode("007"), 7);
    EXPECT_EQ(parseExitCode("2147483647"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would give a
    // wider type.
    EXPECT_EQ(parseExitCode("-2147483648"), -2147483647 - 1);
    // The two ten-digit numbers lie one past either end of the range. The last text is the
    // Arabic-Indic digit five, so digits outside ASCII are refused.
    for (const char* text : { "", "+", "-", "2147483648", "-2147483649", "99999999999999999999", " 5", "5 ", "0x5",
             "5.0", "++5", "five", "\xD9\xA5" })
        EXPECT_EQ(parseExitCode(text), std::nullopt) << text;
}

TEST(PlayArguments, TheGameAndAnOptionalMap)
{
    using Words = std::vector<std::string>;
    EXPECT_EQ(playArguments("/g", std::nullopt), (Words { "--root", "/g", "--launched-by-launcher" }));
    EXPECT_EQ(playArguments("/my games/g", "Tower"),
        (Words { "--root", "/my games/g", "--launched-by-launcher", "--map", "Tower" }));
    // An empty map name is still passed on; leaving out --map takes an absent value.
    EXPECT_EQ(playArguments("/g", ""), (Words { "--root", "/g", "--launched-by-launcher", "--map", "" }));
}

} // namespace
} // namespace kelvane
