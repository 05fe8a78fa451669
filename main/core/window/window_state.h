#pragma once

#include <string>
#include <string_view>

// The window's own rules: what it shows for a given state of the launcher. The views only draw these.
namespace kelvane {

// A text with the name of the theme colour it is drawn in ("gold", "green", "dim", "amber").
struct Tinted {
    std::string text;
    std::string colour;
    friend bool operator==(const Tinted&, const Tinted&) = default;
};

// The status line under the title: the first of installing, playing, ready and not installed that holds.
Tinted statusRow(bool running, bool playing, bool installed);

// True when the window shows the setup card rather than the installed game: nothing installed yet, a
// setup under way, or inputs gathered for a new installation.
bool showsSetup(bool installed, bool running, bool hasInputs);

// The update bar's line for a newer release of that version.
std::string updateOffer(std::string_view version);

// The update bar's hover help for its Update button, which is disabled while a setup or the game runs;
// only the game is something the user can end to make it usable.
std::string updateHelp(bool playing);

// An edition string split for its label: the name before the last ": " (the whole string when that name
// is empty) and the chip with the grade's word and colour.
struct EditionLabel {
    std::string name;
    Tinted chip;
    friend bool operator==(const EditionLabel&, const EditionLabel&) = default;
};
EditionLabel editionLabel(std::string_view edition);

} // namespace kelvane
