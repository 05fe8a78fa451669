/*
 * Holds the rules for the status line, the setup card's visibility, the update bar and the edition
 * label, each computed afresh from its arguments with nothing kept between calls.
 */
#include "core/window/window_state.h"

#include "core/text/window_text.h"

namespace kelvane {

Tinted statusRow(const WindowState& state)
{
    // The order matters because the flags can overlap: installing again over an installed game
    // must read as installing, not as ready.
    if (state.running)
        return { KELVANE_TEXT("kelvane::Launcher", "Installing\u2026"), Tone::Gold };
    if (state.playing)
        return { KELVANE_TEXT("kelvane::Launcher", "Playing"), Tone::Green };
    if (state.installed)
        return { KELVANE_TEXT("kelvane::Launcher", "Ready to play"), Tone::Green };
    return { KELVANE_TEXT("kelvane::Launcher", "Not installed"), Tone::Dim };
}

bool showsSetup(const WindowState& state) { return !state.installed || state.running || state.hasInputs; }

std::string updateOffer(std::string_view version) { return "Kelvane " + std::string(version) + " is available"; }

bool updateAllowed(const WindowState& state) { return !state.running && !state.playing; }

std::string updateHelp(const WindowState& state)
{
    return state.playing ? KELVANE_TEXT("kelvane::Launcher", "Quit the game first") : "";
}

EditionLabel editionLabel(std::string_view edition)
{
    constexpr std::string_view separator = ": ";
    // Searching from the end lets the name contain the separator: "A: B: exact" splits into "A: B"
    // and "exact".
    size_t last = edition.rfind(separator);
    std::string_view name = last == std::string_view::npos ? std::string_view() : edition.substr(0, last);
    // The 2 is the separator's length and must change with it.
    std::string_view grade = last == std::string_view::npos ? std::string_view() : edition.substr(last + 2);
    // For ": exact" the name part is empty, so the label shows the whole string, though the chip
    // still follows the grade.
    EditionLabel label { std::string(name.empty() ? edition : name), {} };
    // An unrecognised grade is shown as its own word in amber; a missing separator or nothing
    // after it gives "unknown".
    if (grade == "exact")
        label.chip = { KELVANE_TEXT("kelvane::Launcher", "verified"), Tone::Green };
    else if (grade == "supported")
        label.chip = { KELVANE_TEXT("kelvane::Launcher", "supported"), Tone::Gold };
    else if (!grade.empty())
        label.chip = { std::string(grade), Tone::Amber };
    else
        label.chip = { KELVANE_TEXT("kelvane::Launcher", "unknown"), Tone::Amber };
    return label;
}

} // namespace kelvane
