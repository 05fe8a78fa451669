/*
 * Checks what the window reports for a given state: the status row, the setup card, the update bar
 * and the edition chip. Status and edition are table-driven, with each row becoming a named test,
 * while the update rules are checked one by one. The states are built locally, so the tests do not
 * affect each other.
 */
#include "core/window/window_state.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

struct StatusCase {
    // Becomes the end of the test's name, which GoogleTest limits to letters, digits and
    // underscores and requires to be unique.
    const char* name;
    bool running, playing, installed;
    Tinted status;
    bool setupWithoutInputs;
};

class StatusRows : public ::testing::TestWithParam<StatusCase> { };

TEST_P(StatusRows, FirstRowThatHoldsWins)
{
    const StatusCase& item = GetParam();
    // Running is decisive first, then playing, then installed: with all three set the row still
    // reads Installing. Without inputs, the setup card shows when the game is not installed or
    // setup is running.
    WindowState state { .installed = item.installed, .running = item.running, .playing = item.playing };
    EXPECT_EQ(statusRow(state), item.status);
    EXPECT_EQ(showsSetup(state), item.setupWithoutInputs);
    // Inputs gathered for a new installation always bring the setup card back.
    state.hasInputs = true;
    EXPECT_TRUE(showsSetup(state));
}

INSTANTIATE_TEST_SUITE_P(Window, StatusRows,
    ::testing::Values(StatusCase { "NotInstalled", false, false, false, { "Not installed", Tone::Dim }, true },
        StatusCase { "Ready", false, false, true, { "Ready to play", Tone::Green }, false },
        StatusCase { "Playing", false, true, true, { "Playing", Tone::Green }, false },
        StatusCase { "InstallingOverAnInstalledGame", true, false, true, { "Installing\u2026", Tone::Gold }, true },
        StatusCase { "InstallingBeatsPlaying", true, true, true, { "Installing\u2026", Tone::Gold }, true },
        StatusCase { "InstallingFirstTime", true, false, false, { "Installing\u2026", Tone::Gold }, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateBar, OfferAndHelp)
{
    EXPECT_EQ(updateOffer("2.2.0"), "Kelvane 2.2.0 is available");
    EXPECT_EQ(updateHelp({ .installed = true, .playing = true }), "Quit the game first");
    // No help text while setup runs, although a running setup blocks the update as well.
    EXPECT_EQ(updateHelp({ .installed = true, .running = true }), "");
    EXPECT_TRUE(updateAllowed({ .installed = true }));
    EXPECT_FALSE(updateAllowed({ .installed = true, .playing = true }));
    EXPECT_FALSE(updateAllowed({ .running = true }));
}

struct ChipCase {
    const char* name;
    std::string edition;
    EditionLabel label;
};

class EditionChips : public ::testing::TestWithParam<ChipCase> { };

TEST_P(EditionChips, SplitsAtTheLastSeparator) { EXPECT_EQ(editionLabel(GetParam().edition), GetParam().label); }

// The last colon followed by a space splits the text, so "a: b: c" gives "a: b" and "c". A missing
// or empty grade becomes "unknown"; one other than exact or supported keeps its own wording in
// amber. When the name would be empty, the whole text stands in for it, yet the grade is still
// read.
INSTANTIATE_TEST_SUITE_P(Window, EditionChips,
    ::testing::Values(ChipCase { "Exact", "US 1.53: exact", { "US 1.53", { "verified", Tone::Green } } },
        ChipCase { "Supported", "UK 1.1: supported", { "UK 1.1", { "supported", Tone::Gold } } },
        ChipCase { "OtherGrade", "RU EA: partial", { "RU EA", { "partial", Tone::Amber } } },
        ChipCase { "NoGrade", "US 1.53", { "US 1.53", { "unknown", Tone::Amber } } },
        ChipCase { "NothingAfterSeparator", "US 1.53: ", { "US 1.53", { "unknown", Tone::Amber } } },
        ChipCase { "SeveralSeparators", "a: b: c", { "a: b", { "c", Tone::Amber } } },
        ChipCase { "GradeComparedExactly", "US 1.53: Exact", { "US 1.53", { "Exact", Tone::Amber } } },
        ChipCase { "NoName", ": exact", { ": exact", { "verified", Tone::Green } } },
        ChipCase { "ColonWithoutSpace", "US:exact", { "US:exact", { "unknown", Tone::Amber } } },
        ChipCase { "Empty", "", { "", { "unknown", Tone::Amber } } }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kelvane
