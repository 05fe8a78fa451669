#include "core/window/window_cards.h"

#include "core/game/setup_protocol.h"

namespace kelvane {

PhaseLook phaseLook(std::int64_t index, std::int64_t step, bool running)
{
    if (index < step)
        return { "checkmark.circle.fill", "green", "text" };
    if (index == step)
        return { running ? "circle.dotted" : "circle", "gold", "text" };
    return { "circle", "dim", "dim" };
}

bool showsPhases(bool running, std::int64_t step) { return running || step >= 0; }

bool showsProgress(bool running, std::int64_t step)
{
    if (!running || step < 0 || step >= static_cast<std::int64_t>(steps.size()))
        return false;
    std::string_view key = steps[static_cast<std::size_t>(step)].key;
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

std::vector<MenuEntry> moreMenu(const MenuState& state)
{
    return {
        { "saves", "Open Saved Games Folder", state.installed },
        { "logs", "Open Logs", true },
        { "resetSettings", "Reset Settings\u2026", state.installed },
        { "resetPad", "Reset Gamepad Bindings\u2026", state.installed && !state.playing && state.gamepadBindings > 0 },
        { "removeGame", "Remove Game\u2026", state.installed && !state.running && !state.playing },
        { "", "", false },
        { "checkForUpdates", "Check for Updates", true },
        { "about", "About Kelvane Launcher", true },
    };
}

std::string installLabel(bool installed) { return installed ? "Install Again" : "Install"; }

bool installAllowed(bool hasInputs, bool running, bool playing, bool updating)
{
    return hasInputs && !running && !playing && !updating;
}

std::string playLabel(bool playing) { return playing ? "Playing\u2026" : "Play"; }

std::string chooseLabel(bool hasInputs) { return hasInputs ? "Add more\u2026" : "Choose\u2026"; }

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
