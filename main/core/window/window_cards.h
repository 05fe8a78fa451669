#pragma once

#include "core/text/window_text.h"
#include "core/window/window_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the setup card, the mod rows and the footer show for a state of the launcher; the views only draw it.
namespace kelvane {

// How one setup phase is drawn: its symbol and the tones of symbol and text.
struct PhaseLook {
    std::string symbol;
    Tone symbolTone = Tone::Dim;
    Tone textTone = Tone::Dim;
    friend bool operator==(const PhaseLook&, const PhaseLook&) = default;
};

// The phase at index against the current step: ticked when done, a dotted circle while it runs, a plain
// gold circle where a finished run stopped, dim when still to come.
PhaseLook phaseLook(std::int64_t index, const WindowState& state);

// The phases are shown while a setup runs and after one, until an input is added or the game removed
// (both set step back to -1); otherwise the card shows the supported-editions note.
bool showsPhases(const WindowState& state);

// The bar is shown only while the running phase reports a fraction: checking and copying.
bool showsProgress(const WindowState& state);

// The arrows of a mod row at position among the switched-on mods (-1 when off, then no arrows). An
// arrow that cannot move the mod further is dimmed and disabled; both are disabled while the game plays.
struct ModArrows {
    bool shown = false;
    bool upDimmed = true;
    bool downDimmed = true;
    bool upEnabled = false;
    bool downEnabled = false;
    friend bool operator==(const ModArrows&, const ModArrows&) = default;
};
ModArrows modArrows(std::int64_t position, std::int64_t switchedOn, bool playing);

// One entry of the "More" menu; a divider has an empty key and text.
struct MenuEntry {
    std::string key;
    std::string text;
    bool enabled = false;
    std::optional<bool> checked = std::nullopt; // set for an entry that is ticked on and off
    friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

// The menu's entries in order with their enabled states, with the gamepad bindings counted as it opens
// and whether the launcher looks for updates by itself.
std::vector<MenuEntry> moreMenu(const WindowState& state, std::int64_t gamepadBindings, bool automaticChecks);

// The main action's labels and whether they may be pressed.
std::string installLabel(const WindowState& state);
bool installAllowed(const WindowState& state);
std::string playLabel(const WindowState& state);
bool playAllowed(const WindowState& state);

// The input button's label: the first choice, then adding to it.
std::string chooseLabel(const WindowState& state);

// Whether mods can be added and fixed now: with the game installed, not while it plays, one archive at a
// time.
bool modToolsAllowed(const WindowState& state);

// The start-map picker's first entry, standing for no start map.
inline constexpr std::string_view normalStart = KELVANE_TEXT("kelvane::Launcher", "Game (normal start)");

// Where a name's extension begins (its last "."), or the size of the name when it has none worth
// keeping: a leading dot names a hidden file, and a long tail after the dot is no extension.
std::size_t extensionStart(std::string_view name);

} // namespace kelvane
