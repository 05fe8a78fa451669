#pragma once

#include "core/text/window_text.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The setup tool's line protocol, read one line at a time.
namespace kelvane {

struct SetupStep {
    std::string_view key; // what the tool sends
    std::string_view text; // what the setup card shows
};

inline constexpr std::array<SetupStep, 4> steps { {
    { "find", KELVANE_TEXT("kelvane::Launcher", "Looking for the game") },
    { "unpack", KELVANE_TEXT("kelvane::Launcher", "Unpacking") },
    { "check", KELVANE_TEXT("kelvane::Launcher", "Checking the game files") },
    { "copy", KELVANE_TEXT("kelvane::Launcher", "Copying game data") },
} };

// What one line asks of the launcher's state.
struct SetupLine {
    enum class Kind { Ignored, Step, Progress, Error, Warning, Report, Edition, Done };
    Kind kind = Kind::Ignored;
    std::int64_t step = -1; // Step: the index into steps
    double progress = 0; // Progress: the fraction, unclamped
    std::string text; // Error, Warning, Edition: the message; Report: the link as sent
};

SetupLine readSetupLine(std::string_view line);

} // namespace kelvane
