#include "core/window/window_cards.h"

#include "core/game/setup_protocol.h"

namespace kelvane {

PhaseLook phaseLook(std::int64_t index, const WindowState& state)
{
    if (index < state.step)
        return { "checkmark.circle.fill", Tone::Green, Tone::Text };
    if (index == state.step)
        return { state.running ? "circle.dotted" : "circle", Tone::Gold, Tone::Text };
    return { "circle", Tone::Dim, Tone::Dim };
}

bool showsPhases(const WindowState& state) { return state.running || state.step >= 0; }

bool showsProgress(const WindowState& state)
{
    if (!state.running || state.step < 0 || state.step >= static_cast<std::int64_t>(steps.size()))
        return false;
    std::string_view key = steps[static_cast<std::size_t>(state.step)].key;
    return key != "find" && key != "unpack";
}

ModArrows modArrows(std::int64_t position, std::int64_t switchedOn, bool playing)
{
    if (position < 0)
        return {};
    bool canRise = position > 0;
    bool canSink = position < switchedOn - 1;
    return { true, !canRise, !canSink, canRise && !playing, canSink && !playing };
}

std::vector<MenuEntry> moreMenu(const WindowState& state, std::int64_t gamepadBindings, bool automaticChecks)
{
    return {
        { "saves", "Open Saved Games Folder", state.installed },
        { "logs", "Open Logs", true },
        { "resetSettings", "Reset Settings\u2026", state.installed },
        { "resetPad", "Reset Gamepad Bindings\u2026", state.installed && !state.playing && gamepadBindings > 0 },
        { "removeGame", "Remove Game\u2026", state.installed && !state.running && !state.playing },
        { "", "", false },
        { "checkForUpdates", "Check for Updates", true },
        { "automaticChecks", "Check for Updates Automatically", true, automaticChecks },
        { "about", "About Kelvane Launcher", true },
    };
}

std::string installLabel(const WindowState& state) { return state.installed ? "Install Again" : "Install"; }

bool installAllowed(const WindowState& state)
{
    return state.hasInputs && !state.running && !state.playing && !state.updating;
}

std::string playLabel(const WindowState& state) { return state.playing ? "Playing\u2026" : "Play"; }

bool playAllowed(const WindowState& state) { return !state.playing; }

std::string chooseLabel(const WindowState& state) { return state.hasInputs ? "Add more\u2026" : "Choose\u2026"; }

bool modToolsAllowed(const WindowState& state) { return state.installed && !state.playing && !state.addingMod; }

std::size_t extensionStart(std::string_view name)
{
    // ".tar.gz" style doubles are rare among game copies; the last extension is the one that tells the kind.
    constexpr std::size_t longestExtension = 8;
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot > longestExtension + 1)
        return name.size();
    return dot;
}

} // namespace kelvane
