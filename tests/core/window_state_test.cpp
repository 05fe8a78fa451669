#include "core/window/window_state.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

struct StatusCase {
    const char* name;
    bool running, playing, installed;
    Tinted status;
    bool setupWithoutInputs;
};

class StatusRows : public ::testing::TestWithParam<StatusCase> { };

TEST_P(StatusRows, FirstRowThatHoldsWins)
{
    const StatusCase& item = GetParam();
    EXPECT_EQ(statusRow(item.running, item.playing, item.installed), item.status);
    EXPECT_EQ(showsSetup(item.installed, item.running, false), item.setupWithoutInputs);
    // Inputs gathered for a new installation always bring the setup card back.
    EXPECT_TRUE(showsSetup(item.installed, item.running, true));
}

INSTANTIATE_TEST_SUITE_P(Window, StatusRows,
    ::testing::Values(StatusCase { "NotInstalled", false, false, false, { "Not installed", "dim" }, true },
        StatusCase { "Ready", false, false, true, { "Ready to play", "green" }, false },
        StatusCase { "Playing", false, true, true, { "Playing", "green" }, false },
        StatusCase { "InstallingOverAnInstalledGame", true, false, true, { "Installing\u2026", "gold" }, true },
        StatusCase { "InstallingBeatsPlaying", true, true, true, { "Installing\u2026", "gold" }, true },
        StatusCase { "InstallingFirstTime", true, false, false, { "Installing\u2026", "gold" }, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateBar, OfferAndHelp)
{
    EXPECT_EQ(updateOffer("2.2.0"), "Kelvane 2.2.0 is available");
    EXPECT_EQ(updateHelp(true), "Quit the game first");
    EXPECT_EQ(updateHelp(false), "");
}

struct ChipCase {
    const char* name;
    std::string edition;
    EditionLabel label;
};

class EditionChips : public ::testing::TestWithParam<ChipCase> { };

TEST_P(EditionChips, SplitsAtTheLastSeparator) { EXPECT_EQ(editionLabel(GetParam().edition), GetParam().label); }

INSTANTIATE_TEST_SUITE_P(Window, EditionChips,
    ::testing::Values(ChipCase { "Exact", "US 1.53: exact", { "US 1.53", { "verified", "green" } } },
        ChipCase { "Supported", "UK 1.1: supported", { "UK 1.1", { "supported", "gold" } } },
        ChipCase { "OtherGrade", "RU EA: partial", { "RU EA", { "partial", "amber" } } },
        ChipCase { "NoGrade", "US 1.53", { "US 1.53", { "unknown", "amber" } } },
        ChipCase { "NothingAfterSeparator", "US 1.53: ", { "US 1.53", { "unknown", "amber" } } },
        ChipCase { "SeveralSeparators", "a: b: c", { "a: b", { "c", "amber" } } },
        ChipCase { "GradeComparedExactly", "US 1.53: Exact", { "US 1.53", { "Exact", "amber" } } },
        ChipCase { "NoName", ": exact", { ": exact", { "verified", "green" } } },
        ChipCase { "ColonWithoutSpace", "US:exact", { "US:exact", { "unknown", "amber" } } },
        ChipCase { "Empty", "", { "", { "unknown", "amber" } } }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kelvane
