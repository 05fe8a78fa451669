/*
 * Starts the launcher with command lines that fit none of its modes and checks that each is
 * refused with the usage text on standard error and status 2. The expected text is a copy kept
 * here, so a change to the launcher's usage has to be repeated in it and in the length test.
 */
#include "run_launcher.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

const std::string usage
    = "usage: Launcher --verify-update <zip> <sig> <key> <version> | --pick-release <json> <version> | --mods-ini "
      "<file> [names...] | --mods-notice <game dir> | --mods-check <game dir> | --start-maps <game dir> [map] | "
      "--engine-error <code> <file> | --slot-mods <save file> | --game-title [edition] | --remove-game <root> "
      "<keep|all> [fail-after-marker] | --runtime-path\n";

TEST(Usage, IsExactly363Bytes) { EXPECT_EQ(usage.size(), 363u); }

// Command lines that match no mode: usage on standard error, nothing on standard output, status 2.
class Unrecognised : public ::testing::TestWithParam<std::vector<std::string>> { };

TEST_P(Unrecognised, GiveTheUsageText)
{
    auto result = testing::runLauncher(GetParam());
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, usage);
    EXPECT_EQ(result.status, 2);
}

using Words = std::vector<std::string>;
// The rows cover wrong letter case, too few or too many words, a value joined with = and words
// outside the allowed set. An empty word still counts, so --runtime-path followed by one is
// refused. Rows have no names and are numbered by position.
INSTANTIATE_TEST_SUITE_P(CommandLines, Unrecognised,
    ::testing::Values(Words { "--" }, Words { "--nonsense" }, Words { "--GAME-TITLE" }, Words { "--Runtime-Path" },
        Words { "--game-title", "a", "b" }, Words { "--runtime-path", "x" }, Words { "--runtime-path", "" },
        Words { "--game-title=US 1.53" }, Words { "--mods-ini" }, Words { "--start-maps", "a", "b", "c" },
        Words { "--remove-game", "r", "some" }, Words { "--remove-game", "r", "all", "later" },
        Words { "--remove-game", "r", "all", "fail-after-marker", "x" }, Words { "--pad-reset", "g", "now" },
        Words { "--engine-error", "5" }, Words { "--verify-update", "a", "b", "c" },
        Words { "--pick-release", "feed.json" }, Words { "--slot-mods" }, Words { "--mods-check", "a", "b" },
        Words { "--mods-notice" }, Words { "--fix-mod", "game" }));

} // namespace
} // namespace kelvane
