#include "core/window/window_state.h"

namespace kelvane {

Tinted statusRow(bool running, bool playing, bool installed)
{
    if (running)
        return { "Installing\u2026", "gold" };
    if (playing)
        return { "Playing", "green" };
    if (installed)
        return { "Ready to play", "green" };
    return { "Not installed", "dim" };
}

bool showsSetup(bool installed, bool running, bool hasInputs) { return !installed || running || hasInputs; }

std::string updateOffer(std::string_view version) { return "Kelvane " + std::string(version) + " is available"; }

std::string updateHelp(bool playing) { return playing ? "Quit the game first" : ""; }

EditionLabel editionLabel(std::string_view edition)
{
    constexpr std::string_view separator = ": ";
    size_t last = edition.rfind(separator);
    std::string_view name = last == std::string_view::npos ? std::string_view() : edition.substr(0, last);
    std::string_view grade = last == std::string_view::npos ? std::string_view() : edition.substr(last + 2);
    EditionLabel label { std::string(name.empty() ? edition : name), {} };
    if (grade == "exact")
        label.chip = { "verified", "green" };
    else if (grade == "supported")
        label.chip = { "supported", "gold" };
    else if (!grade.empty())
        label.chip = { std::string(grade), "amber" };
    else
        label.chip = { "unknown", "amber" };
    return label;
}

} // namespace kelvane
