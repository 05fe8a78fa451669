#include "core/window/window_cards.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(SetupPhases, EachPhaseAgainstTheStep)
{
    const PhaseLook done { "checkmark.circle.fill", "green", "text" };
    const PhaseLook runningNow { "circle.dotted", "gold", "text" };
    const PhaseLook stoppedHere { "circle", "gold", "text" };
    const PhaseLook toCome { "circle", "dim", "dim" };
    struct Case {
        std::int64_t step;
        bool running;
        std::array<PhaseLook, 4> looks;
    };
    const Case cases[] = {
        { -1, true, { toCome, toCome, toCome, toCome } },
        { 0, true, { runningNow, toCome, toCome, toCome } },
        { 3, true, { done, done, done, runningNow } },
        { 2, false, { done, done, stoppedHere, toCome } },
        { 4, false, { done, done, done, done } },
    };
    for (const Case& item : cases) {
        for (std::int64_t index = 0; index < 4; ++index)
            EXPECT_EQ(phaseLook(index, item.step, item.running), item.looks[static_cast<std::size_t>(index)])
                << "step " << item.step << " phase " << index;
    }
}

TEST(SetupPhases, WhenThePhasesAndTheBarShow)
{
    struct Case {
        bool running;
        std::int64_t step;
        bool phases;
        bool bar;
    };
    const Case cases[] = {
        { false, -1, false, false }, // nothing run yet: the note instead
        { true, -1, true, false }, // started, no phase named yet
        { true, 0, true, false }, // find
        { true, 1, true, false }, // unpack
        { true, 2, true, true }, // check
        { true, 3, true, true }, // copy
        { true, 4, true, false }, // done, tool still exiting
        { false, 3, true, false }, // failed while copying
        { false, 4, true, false },
    };
    for (const Case& item : cases) {
        EXPECT_EQ(showsPhases(item.running, item.step), item.phases) << item.running << " " << item.step;
        EXPECT_EQ(showsProgress(item.running, item.step), item.bar) << item.running << " " << item.step;
    }
}

TEST(ModRowArrows, DimmedAndDisabledAtTheEnds)
{
    struct Case {
        std::int64_t position, switchedOn;
        bool playing;
        ModArrows arrows;
    };
    const Case cases[] = {
        { -1, 3, false, { false, true, true, false, false } }, // off: no arrows
        { 0, 1, false, { true, true, true, false, false } }, // the only one on
        { 0, 3, false, { true, true, false, false, true } }, { 1, 3, false, { true, false, false, true, true } },
        { 2, 3, false, { true, false, true, true, false } },
        { 1, 3, true, { true, false, false, false, false } }, // playing: shown undimmed, disabled
    };
    for (const Case& item : cases)
        EXPECT_EQ(modArrows(item.position, item.switchedOn, item.playing), item.arrows)
            << item.position << " of " << item.switchedOn << (item.playing ? " playing" : "");
}

std::string enabledEntries(const MenuState& state)
{
    std::string texts;
    for (const MenuEntry& entry : moreMenu(state)) {
        if (entry.enabled)
            texts += (texts.empty() ? "" : "|") + entry.text;
    }
    return texts;
}

TEST(MoreMenu, EntriesInOrderWithADivider)
{
    std::vector<std::string> texts;
    for (const MenuEntry& entry : moreMenu({}))
        texts.push_back(entry.key.empty() ? "-" : entry.text);
    EXPECT_EQ(texts,
        (std::vector<std::string> { "Open Saved Games Folder", "Open Logs", "Reset Settings\u2026",
            "Reset Gamepad Bindings\u2026", "Remove Game\u2026", "-", "Check for Updates", "About Kelvane Launcher" }));
}

TEST(MoreMenu, EnabledEntriesPerState)
{
    struct Case {
        const char* name;
        MenuState state;
        std::string enabled;
    };
    const std::string always = "Check for Updates|About Kelvane Launcher";
    const Case cases[] = {
        { "not installed", { false, false, false, 5 }, "Open Logs|" + always },
        { "installed, no bindings", { true, false, false, 0 },
            "Open Saved Games Folder|Open Logs|Reset Settings\u2026|Remove Game\u2026|" + always },
        { "installed, bindings", { true, false, false, 2 },
            "Open Saved Games Folder|Open Logs|Reset Settings\u2026|Reset Gamepad Bindings\u2026|Remove Game\u2026|"
                + always },
        { "setup running", { true, true, false, 2 },
            "Open Saved Games Folder|Open Logs|Reset Settings\u2026|Reset Gamepad Bindings\u2026|" + always },
        { "playing", { true, false, true, 2 }, "Open Saved Games Folder|Open Logs|Reset Settings\u2026|" + always },
    };
    for (const Case& item : cases)
        EXPECT_EQ(enabledEntries(item.state), item.enabled) << item.name;
}

TEST(MainAction, LabelsAndInstallRule)
{
    EXPECT_EQ(installLabel(false), "Install");
    EXPECT_EQ(installLabel(true), "Install Again");
    EXPECT_EQ(playLabel(false), "Play");
    EXPECT_EQ(playLabel(true), "Playing\u2026");
    EXPECT_EQ(chooseLabel(false), "Choose\u2026");
    EXPECT_EQ(chooseLabel(true), "Add more\u2026");
    EXPECT_TRUE(installAllowed(true, false, false, false));
    EXPECT_FALSE(installAllowed(false, false, false, false));
    EXPECT_FALSE(installAllowed(true, true, false, false));
    EXPECT_FALSE(installAllowed(true, false, true, false));
    EXPECT_FALSE(installAllowed(true, false, false, true));
}

TEST(ShortenedNames, TheExtensionKept)
{
    struct Case {
        std::string_view name;
        std::size_t start;
    };
    const Case cases[] = {
        { "Game Disc 1.iso", 11 },
        { "archive.tar.gz", 11 },
        { "README", 6 },
        { ".hidden", 7 },
        { "notes.averyveryverylongtail", 27 },
        { "Setup.", 5 },
    };
    for (const Case& item : cases)
        EXPECT_EQ(extensionStart(item.name), item.start) << item.name;
}

} // namespace
} // namespace kelvane
