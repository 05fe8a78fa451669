/*
 * Derives the cards' symbols, labels, menu entries and enabled flags from a WindowState snapshot
 * and a few values passed in. The functions store nothing and change nothing, so a result goes
 * stale once the state changes and must be asked for again. The setup phases are tracked by
 * state.step alone, which phaseLook compares with a phase's index and showsProgress uses as an
 * index into steps.
 */
#include "core/window/window_cards.h"

#include "core/game/setup_protocol.h"
#include "core/text/window_text.h"

namespace kelvane {

PhaseLook phaseLook(std::int64_t index, const WindowState& state)
{
    // At step 2, phases 0 and 1 are ticked, 2 is gold and 3 is dim. A step of -1 leaves every
    // index from 0 up dim, and one beyond the last index ticks them all.
    if (index < state.step)
        return { "checkmark.circle.fill", Tone::Green, Tone::Text };
    if (index == state.step)
        return { state.running ? "circle.dotted" : "circle", Tone::Gold, Tone::Text };
    return { "circle", Tone::Dim, Tone::Dim };
}

bool showsPhases(const WindowState& state) { return state.running || state.step >= 0; }

bool showsProgress(const WindowState& state)
{
    // The range check must precede the lookup below. The size is cast to signed so that a negative
    // step is not compared as a huge unsigned number.
    if (!state.running || state.step < 0 || state.step >= static_cast<std::int64_t>(steps.size()))
        return false;
    std::string_view key = steps[static_cast<std::size_t>(state.step)].key;
    // Phases are excluded by key, so one added to steps gets the bar unless it is named here.
    return key != "find" && key != "unpack";
}

ModArrows modArrows(std::int64_t position, std::int64_t switchedOn, bool playing)
{
    if (position < 0)
        return {};
    bool canRise = position > 0;
    // With three mods on, position 0 can only sink, 2 can only rise and 1 can do both; a single
    // mod can do neither.
    bool canSink = position < switchedOn - 1;
    // Dimming ignores playing: during a game a movable arrow is disabled yet keeps its undimmed
    // look.
    return { true, !canRise, !canSink, canRise && !playing, canSink && !playing };
}

std::vector<MenuEntry> moreMenu(const WindowState& state, std::int64_t gamepadBindings, bool automaticChecks)
{
    return {
        { "saves", KELVANE_TEXT("kelvane::Launcher", "Open Saved Games Folder"), state.installed },
        { "logs", KELVANE_TEXT("kelvane::Launcher", "Open Logs"), true },
        { "resetSettings", KELVANE_TEXT("kelvane::Launcher", "Reset Settings\u2026"), state.installed },
        { "resetPad", KELVANE_TEXT("kelvane::Launcher", "Reset Gamepad Bindings\u2026"),
            state.installed && !state.playing && gamepadBindings > 0 },
        { "removeGame", KELVANE_TEXT("kelvane::Launcher", "Remove Game\u2026"),
            state.installed && !state.running && !state.playing },
        { "", "", false },
        { "checkForUpdates", KELVANE_TEXT("kelvane::Launcher", "Check for Updates"), true },
        { "automaticChecks", KELVANE_TEXT("kelvane::Launcher", "Check for Updates Automatically"), true,
            automaticChecks },
        { "about", KELVANE_TEXT("kelvane::Launcher", "About Kelvane Launcher"), true },
    };
}

std::string installLabel(const WindowState& state)
{
    return state.installed ? KELVANE_TEXT("kelvane::Launcher", "Install Again")
                           : KELVANE_TEXT("kelvane::Launcher", "Install");
}

bool installAllowed(const WindowState& state)
{
    // Inputs are required even when the label reads "Install Again".
    return state.hasInputs && !state.running && !state.playing && !state.updating;
}

std::string playLabel(const WindowState& state)
{
    return state.playing ? KELVANE_TEXT("kelvane::Launcher", "Playing\u2026")
                         : KELVANE_TEXT("kelvane::Launcher", "Play");
}

bool playAllowed(const WindowState& state) { return !state.playing; }

std::string chooseLabel(const WindowState& state)
{
    return state.hasInputs ? KELVANE_TEXT("kelvane::Launcher", "Add more\u2026")
                           : KELVANE_TEXT("kelvane::Launcher", "Choose\u2026");
}

bool modToolsAllowed(const WindowState& state) { return state.installed && !state.playing && !state.addingMod; }

std::size_t extensionStart(std::string_view name)
{
    // ".tar.gz" style doubles are rare among game copies; the last extension is the one that tells the kind.
    constexpr std::size_t longestExtension = 8;
    std::size_t dot = name.rfind('.');
    // The length includes the dot, hence the + 1. "game.tar.gz" gives 8, the start of ".gz", while
    // ".zip" gives its full size, 4. The result never exceeds the size, so it can be passed to
    // substr unchecked.
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot > longestExtension + 1)
        return name.size();
    return dot;
}

} // namespace kelvane
