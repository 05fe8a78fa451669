#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// Gamepad bindings in the engine's two settings files: finding them, and taking them out while every
// other byte of the files stays as it was. The files are ISO Latin-1, one byte per character.
namespace kelvane {

// A test on a key name, given as the file's Latin-1 bytes with spaces and tabs trimmed.
using KeyTest = std::function<bool(std::string_view key)>;

struct PadDrop {
    std::string text;
    std::int64_t removed = 0;
};

// The text without the "key=value" lines of the named section (compared ignoring case) whose key the
// test accepts, and how many lines went. Kept lines come back byte for byte, carriage returns included.
PadDrop padDrop(std::string_view text, std::string_view section, const KeyTest& key);

struct GamepadSettings {
    std::string_view fileName; // in the game's KelvaneData folder
    std::string_view section;
    bool (*key)(std::string_view key);
};

// The files and sections that hold gamepad bindings, in the order they are handled.
std::span<const GamepadSettings> gamepadSettings();

// What padRebound does with the gamepad lines it finds.
enum class PadLines { count, remove };

// How many gamepad lines the game's settings files hold. With PadLines::remove, each file that holds any
// is rewritten without them, atomically and keeping its permissions; files that cannot be read or
// written, or are too large to be settings files, are skipped.
std::int64_t padRebound(const std::filesystem::path& game, PadLines lines);

} // namespace kelvane
