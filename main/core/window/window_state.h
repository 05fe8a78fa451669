#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The window's own rules: what it shows for a given state of the launcher. The views only draw these.
namespace kelvane {

// What every rule of the window is decided from: the launcher's fields at one moment.
struct WindowState {
    bool installed = false;
    bool running = false; // a setup run
    bool playing = false;
    bool updating = false;
    bool hasInputs = false;
    bool addingMod = false;
    std::int64_t step = -1; // the setup's phase, -1 before the first
};

// The theme colours the rules draw in; the theme gives each its colour.
enum class Tone { Text, Dim, Gold, Green, Amber };

struct Tinted {
    std::string text;
    Tone tone = Tone::Text;
    friend bool operator==(const Tinted&, const Tinted&) = default;
};

// The status line under the title: the first of installing, playing, ready and not installed that holds.
Tinted statusRow(const WindowState& state);

// True when the window shows the setup card rather than the installed game: nothing installed yet, a
// setup under way, or inputs gathered for a new installation.
bool showsSetup(const WindowState& state);

// The update bar's line for a newer release of that version.
std::string updateOffer(std::string_view version);

// Whether the update bar's Update button can be pressed: not while a setup or the game runs.
bool updateAllowed(const WindowState& state);

// The hover help of the Update and Install buttons, which are disabled while a setup or the game runs;
// only the game is something the user can end to make them usable.
std::string updateHelp(const WindowState& state);

// An edition string split for its label: the name before the last ": " (the whole string when that name
// is empty) and the chip with the grade's word and tone.
struct EditionLabel {
    std::string name;
    Tinted chip;
    friend bool operator==(const EditionLabel&, const EditionLabel&) = default;
};
EditionLabel editionLabel(std::string_view edition);

} // namespace kelvane
