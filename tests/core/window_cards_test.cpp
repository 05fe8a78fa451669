/*
 * Checks the rules that turn a window's state into what it shows: setup phases, mod arrows, menu
 * entries, button labels and permissions. The functions are called with plain values and their
 * results compared directly, so the tests need no window and no order among themselves. Tables
 * hold the cases where several inputs interact, and the message after a table check names the row
 * that failed.
 */
#include "core/mods/mod_install.h"
#include "core/window/window_cards.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(SetupPhases, EachPhaseAgainstTheStep)
{
    // Running and stopped share both tones, so the symbol alone tells them apart; stopped and
    // still to come share the symbol, so there the tones do.
    const PhaseLook done { "checkmark.circle.fill", Tone::Green, Tone::Text };
    const PhaseLook runningNow { "circle.dotted", Tone::Gold, Tone::Text };
    const PhaseLook stoppedHere { "circle", Tone::Gold, Tone::Text };
    const PhaseLook toCome { "circle", Tone::Dim, Tone::Dim };
    struct Case {
        std::int64_t step;
        bool running;
        std::array<PhaseLook, 4> looks;
    };
    // Phases before the step are done, the one at the step is running or stopped, later ones are
    // still to come. With step 2 and nothing running, phases 0 and 1 are done, 2 has stopped and 3
    // waits. Steps -1 and 4 lie outside the four phases, so no phase is current.
    const Case cases[] = {
        { -1, true, { toCome, toCome, toCome, toCome } },
        { 0, true, { runningNow, toCome, toCome, toCome } },
        { 3, true, { done, done, done, runningNow } },
        { 2, false, { done, done, stoppedHere, toCome } },
        { 4, false, { done, done, done, done } },
    };
    for (const Case& item : cases) {
        for (std::int64_t index = 0; index < 4; ++index)
            EXPECT_EQ(phaseLook(index, { .running = item.running, .step = item.step }),
                item.looks[static_cast<std::size_t>(index)])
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
    // Phases show once setup runs or a step has been reached; the bar also needs setup to be
    // running at step 2 or 3. A failure at step 3 therefore drops the bar but leaves the phases.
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
        WindowState state { .running = item.running, .step = item.step };
        EXPECT_EQ(showsPhases(state), item.phases) << item.running << " " << item.step;
        EXPECT_EQ(showsProgress(state), item.bar) << item.running << " " << item.step;
    }
}

TEST(ModRowArrows, DimmedAndDisabledAtTheEnds)
{
    struct Case {
        std::int64_t position, switchedOn;
        bool playing;
        ModArrows arrows;
    };
    // The position counts from 0 among the mods that are on. The flags are, in order: arrows
    // shown, first and second arrow dimmed, first and second arrow enabled. At position 0 of 3 the
    // first is dimmed and disabled while the second can be used.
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

// Joins the enabled texts in menu order, so one comparison covers both which entries are enabled
// and how they are ordered. The divider must not be enabled, or it would add an extra bar to the
// result.
std::string enabledEntries(const WindowState& state, std::int64_t gamepadBindings)
{
    std::string texts;
    for (const MenuEntry& entry : moreMenu(state, gamepadBindings, true)) {
        if (entry.enabled)
            texts += (texts.empty() ? "" : "|") + entry.text;
    }
    return texts;
}

TEST(MoreMenu, EntriesInOrderWithADivider)
{
    std::vector<std::string> texts;
    // The divider is recognised by its empty key. Entries that this state disables are still
    // listed.
    for (const MenuEntry& entry : moreMenu({}, 0, true))
        texts.push_back(entry.key.empty() ? "-" : entry.text);
    EXPECT_EQ(texts,
        (std::vector<std::string> { "Open Saved Games Folder", "Open Logs", "Reset Settings\u2026",
            "Reset Gamepad Bindings\u2026", "Remove Game\u2026", "-", "Check for Updates",
            "Check for Updates Automatically", "About Kelvane Launcher" }));
}

TEST(MoreMenu, OnlyTheAutomaticCheckIsTickedAndItFollowsTheChoice)
{
    for (bool automatic : { true, false }) {
        for (const MenuEntry& entry : moreMenu({}, 0, automatic)) {
            // An unticked choice and an entry without a tick are different values: the first is an
            // optional holding false, the second holds nothing.
            if (entry.key == "automaticChecks")
                EXPECT_EQ(entry.checked, std::optional(automatic));
            else
                EXPECT_EQ(entry.checked, std::nullopt) << entry.key;
        }
    }
}

TEST(MoreMenu, EnabledEntriesPerState)
{
    struct Case {
        const char* name;
        WindowState state;
        std::int64_t gamepadBindings;
        std::string enabled;
    };
    const std::string always = "Check for Updates|Check for Updates Automatically|About Kelvane Launcher";
    // The first row has 5 bindings but no game, so bindings alone do not enable their reset. A
    // running setup takes away only the removal; playing takes away the gamepad reset as well.
    const Case cases[] = {
        { "not installed", {}, 5, "Open Logs|" + always },
        { "installed, no bindings", { .installed = true }, 0,
            "Open Saved Games Folder|Open Logs|Reset Settings\u2026|Remove Game\u2026|" + always },
        { "installed, bindings", { .installed = true }, 2,
            "Open Saved Games Folder|Open Logs|Reset Settings\u2026|Reset Gamepad Bindings\u2026|Remove Game\u2026|"
                + always },
        { "setup running", { .installed = true, .running = true }, 2,
            "Open Saved Games Folder|Open Logs|Reset Settings\u2026|Reset Gamepad Bindings\u2026|" + always },
        { "playing", { .installed = true, .playing = true }, 2,
            "Open Saved Games Folder|Open Logs|Reset Settings\u2026|" + always },
    };
    for (const Case& item : cases)
        EXPECT_EQ(enabledEntries(item.state, item.gamepadBindings), item.enabled) << item.name;
}

TEST(MainAction, LabelsAndInstallRule)
{
    EXPECT_EQ(installLabel({}), "Install");
    EXPECT_EQ(installLabel({ .installed = true }), "Install Again");
    EXPECT_EQ(playLabel({ .installed = true }), "Play");
    EXPECT_EQ(playLabel({ .installed = true, .playing = true }), "Playing\u2026");
    EXPECT_TRUE(playAllowed({ .installed = true }));
    EXPECT_FALSE(playAllowed({ .installed = true, .playing = true }));
    EXPECT_EQ(chooseLabel({}), "Choose\u2026");
    EXPECT_EQ(chooseLabel({ .hasInputs = true }), "Add more\u2026");
    EXPECT_TRUE(installAllowed({ .hasInputs = true }));
    EXPECT_FALSE(installAllowed({}));
    // Inputs are present in these three, so each refusal comes from the one flag set beside them.
    EXPECT_FALSE(installAllowed({ .running = true, .hasInputs = true }));
    EXPECT_FALSE(installAllowed({ .playing = true, .hasInputs = true }));
    EXPECT_FALSE(installAllowed({ .updating = true, .hasInputs = true }));
}

TEST(ModTools, InstalledAndNotPlayingOneArchiveAtATime)
{
    EXPECT_TRUE(modToolsAllowed({ .installed = true }));
    EXPECT_FALSE(modToolsAllowed({}));
    EXPECT_FALSE(modToolsAllowed({ .installed = true, .playing = true }));
    EXPECT_FALSE(modToolsAllowed({ .installed = true, .addingMod = true }));
    EXPECT_EQ(modArchiveKinds(), ".zip or .7z");
}

TEST(ShortenedNames, TheExtensionKept)
{
    struct Case {
        std::string_view name;
        std::size_t start;
    };
    // The result is the offset of the last dot, or the full length when there is no extension to
    // keep: no dot, only a leading dot, or a tail too long to count. "notes.averyveryverylongtail"
    // thus gives 27, not 5, while "Setup." gives 5 although nothing follows its dot.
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
