#include "core/game/settings_reset.h"

#include "core/files/files.h"
#include "core/files/text_file.h"
#include "core/text/lines.h"
#include "core/text/unicode_text.h"

namespace kelvane {

namespace {

// The engine's settings files are some tens of kilobytes, hundreds of times below this. A larger one is
// not a file the engine wrote: it is neither counted nor rewritten, since a rewrite from a part of it
// would lose the rest.
constexpr std::size_t settingsLimit = 16 * 1024 * 1024;

bool isBlank(char character) { return character == ' ' || character == '\t'; }

// Line breaks as Latin-1 knows them, including NEL (0x85).
bool isSpaceTabOrLineBreak(char character)
{
    return isBlank(character) || character == '\n' || character == '\r' || character == '\v' || character == '\f'
        || static_cast<unsigned char>(character) == 0x85;
}

template <typename Predicate> std::string_view trimmed(std::string_view text, Predicate trims)
{
    while (!text.empty() && trims(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && trims(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isJoystickKey(std::string_view key) { return lowercased(utf8FromLatin1(key)).starts_with("joy"); }

bool isSavedBindingsKey(std::string_view key) { return equalIgnoringCase(utf8FromLatin1(key), "GamepadBindingsSaved"); }

constexpr GamepadSettings gamepadTable[] = {
    { "DefUser.ini", "Engine.Input", isJoystickKey },
    { "Default.ini", "Kelvane", isSavedBindingsKey },
};

} // namespace

PadDrop padDrop(std::string_view text, std::string_view section, const KeyTest& key)
{
    PadDrop result;
    result.text.reserve(text.size());
    bool inSection = false;
    bool first = true;
    std::string wantedSection = utf8FromLatin1(section);
    for (std::string_view line : Lines(text)) {
        std::string_view header = trimmed(line, isSpaceTabOrLineBreak);
        bool keep = true;
        if (header.size() >= 2 && header.front() == '[' && header.back() == ']') {
            std::string_view name = trimmed(header.substr(1, header.size() - 2), isBlank);
            inSection = equalIgnoringCase(utf8FromLatin1(name), wantedSection);
        } else if (inSection) {
            std::size_t equals = line.find('=');
            if (equals != std::string_view::npos && equals != 0 && key(trimmed(line.substr(0, equals), isBlank)))
                keep = false;
        }
        if (!keep) {
            ++result.removed;
            continue;
        }
        if (!first)
            result.text += '\n';
        result.text += line;
        first = false;
    }
    return result;
}

std::span<const GamepadSettings> gamepadSettings() { return gamepadTable; }

std::int64_t padRebound(const std::filesystem::path& game, PadLines lines)
{
    std::int64_t total = 0;
    for (const GamepadSettings& settings : gamepadTable) {
        std::filesystem::path file = game / "KelvaneData" / settings.fileName;
        auto bytes = readSmallFile(file, settingsLimit);
        if (!bytes)
            continue;
        // Latin-1 gives every byte a character, so the bytes are the text and go back unchanged.
        PadDrop dropped = padDrop(*bytes, settings.section, settings.key);
        total += dropped.removed;
        if (lines == PadLines::remove && dropped.removed > 0)
            (void)replaceFileAtomically(file, dropped.text);
    }
    return total;
}

} // namespace kelvane
