#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The command-line face: one row per mode, tried in table order.
namespace kelvane::modes {

using Words = std::span<const std::string>;

struct Mode {
    std::string_view name;
    bool (*accepts)(Words words); // the rule for the words after the name
    int (*run)(Words words); // prints the result and gives the exit status
};

std::span<const Mode> modeTable();

// Runs the first mode whose name and word rule hold; nothing when none does.
std::optional<int> runMode(std::string_view name, Words words);

inline constexpr std::string_view usageText
    = "usage: Launcher --verify-update <zip> <sig> <key> <version> | --pick-release <json> <version> | "
      "--mods-ini <file> [names...] | --mods-notice <game dir> | --mods-check <game dir> | "
      "--start-maps <game dir> [map] | --engine-error <code> <file> | --slot-mods <save file> | "
      "--game-title [edition] | --remove-game <root> <keep|all> [fail-after-marker] | --runtime-path\n";

} // namespace kelvane::modes
