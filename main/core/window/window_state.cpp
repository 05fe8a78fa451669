#include "core/window/window_state.h"

namespace kelvane {

Tinted statusRow(const WindowState& state)
{
    if (state.running)
        return { "Installing\u2026", Tone::Gold };
    if (state.playing)
        return { "Playing", Tone::Green };
    if (state.installed)
        return { "Ready to play", Tone::Green };
    return { "Not installed", Tone::Dim };
}

bool showsSetup(const WindowState& state) { return !state.installed || state.running || state.hasInputs; }

std::string updateOffer(std::string_view version) { return "Kelvane " + std::string(version) + " is available"; }

bool updateAllowed(const WindowState& state) { return !state.running && !state.playing; }

std::string updateHelp(const WindowState& state) { return state.playing ? "Quit the game first" : ""; }

EditionLabel editionLabel(std::string_view edition)
{
    constexpr std::string_view separator = ": ";
    size_t last = edition.rfind(separator);
    std::string_view name = last == std::string_view::npos ? std::string_view() : edition.substr(0, last);
    std::string_view grade = last == std::string_view::npos ? std::string_view() : edition.substr(last + 2);
    EditionLabel label { std::string(name.empty() ? edition : name), {} };
    if (grade == "exact")
        label.chip = { "verified", Tone::Green };
    else if (grade == "supported")
        label.chip = { "supported", Tone::Gold };
    else if (!grade.empty())
        label.chip = { std::string(grade), Tone::Amber };
    else
        label.chip = { "unknown", Tone::Amber };
    return label;
}

} // namespace kelvane
