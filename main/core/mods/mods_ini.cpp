#include "core/mods/mods_ini.h"

#include "core/files/files.h"
#include "core/files/text_file.h"
#include "core/text/lines.h"
#include "core/text/text.h"
#include "core/text/unicode_text.h"

#include <unordered_set>

namespace kelvane {

namespace {

std::string_view beforeComment(std::string_view line) { return line.substr(0, line.find(';')); }

bool isModsHeader(std::string_view line)
{
    return equalIgnoringCase(trimmedSpacesAndTabs(beforeComment(line)), "[Mods]");
}

bool beginsSection(std::string_view line) { return trimmedSpacesAndTabs(line).starts_with('['); }

bool isEnabledEntry(std::string_view line)
{
    size_t equals = line.find('=');
    return equals != std::string_view::npos
        && equalIgnoringCase(trimmedSpacesAndTabs(line.substr(0, equals)), "Enabled");
}

} // namespace

std::filesystem::path modsIniURL(const std::filesystem::path& game) { return game / "KelvaneData/Mods.ini"; }

std::vector<std::string> enabledMods(std::string_view ini)
{
    std::vector<std::string> names;
    std::unordered_set<std::string> keys;
    bool inside = false;
    for (std::string_view line : Lines(ini, LineBreaks::newlines)) {
        std::string_view text = trimmedSpacesAndTabs(beforeComment(line));
        if (text.starts_with('[')) {
            inside = equalIgnoringCase(text, "[Mods]");
            continue;
        }
        if (!inside || !isEnabledEntry(text))
            continue;
        std::string_view value = trimmedSpacesAndTabs(text.substr(text.find('=') + 1));
        if (value.empty())
            continue;
        if (keys.insert(caseFolded(value)).second)
            names.emplace_back(value);
    }
    return names;
}

std::string withEnabledMods(std::string_view ini, const std::vector<std::string>& names)
{
    const std::string_view ending = ini.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";

    std::string entries;
    for (const std::string& name : names) {
        if (isWritableModName(name)) {
            entries += "Enabled=";
            entries += name;
            entries += ending;
        }
    }

    // The text is rewritten in one pass over its lines, each a view into it, so a rewrite costs the new
    // text and nothing per line. The rewriter splits at the same breaks as the reader, so a [Mods] header
    // ended by a lone LF in a CR LF file is found here too, rather than a second section being added
    // while the old entries keep reading back. A break at the very end ends the last line rather than
    // starting an empty one.
    std::string_view body = ini;
    for (std::size_t length = 3; length > 0; --length) {
        if (body.size() >= length && lineBreakLength(body, body.size() - length) == length) {
            body.remove_suffix(length);
            break;
        }
    }

    std::string text;
    text.reserve(ini.size() + entries.size() + 16);
    // Blank lines at the end of the launcher's section stay after the new entries, so where such a run
    // began in the new text is where the entries go once the section's end is seen.
    constexpr std::size_t noBlanks = std::string::npos;
    std::size_t blanks = noBlanks;
    enum class Place { beforeSection, inSection, afterSection } place = Place::beforeSection;
    bool endsBlank = true;
    auto add = [&](std::string_view line) {
        text += line;
        text += ending;
    };
    auto addEntries = [&] {
        text.insert(blanks == noBlanks ? text.size() : blanks, entries);
        place = Place::afterSection;
    };
    if (!ini.empty()) {
        for (std::string_view line : Lines(body, LineBreaks::newlines)) {
            bool blank = trimmedSpacesAndTabs(line).empty();
            if (place == Place::beforeSection) {
                add(line);
                endsBlank = blank;
                if (isModsHeader(line))
                    place = Place::inSection;
                continue;
            }
            if (place == Place::inSection && beginsSection(line))
                addEntries();
            if (place == Place::inSection) {
                if (isEnabledEntry(line))
                    continue;
                if (!blank)
                    blanks = noBlanks;
                else if (blanks == noBlanks)
                    blanks = text.size();
            }
            add(line);
        }
    }
    if (place == Place::inSection) {
        addEntries();
    } else if (place == Place::beforeSection) {
        if (!endsBlank)
            text += ending;
        add("[Mods]");
        text += entries;
    }
    return text;
}

std::optional<Failure> saveEnabledMods(const std::filesystem::path& game, const std::vector<std::string>& names)
{
    std::filesystem::path file = modsIniURL(game);
    auto refuse = [&](const std::string& reason) {
        return failure(
            { KELVANE_TEXT("kelvane::Launcher", "Could not save the mod list: %1"), { reason } }, file, reason);
    };
    std::error_code why;
    std::optional<std::string> old = readUtf8File(file, modsIniLimit, &why);
    // Nothing there, or something that is not a file (the write then says what stands in the way), starts
    // from empty text; any other file that cannot be read whole is kept.
    if (why == std::errc::illegal_byte_sequence)
        return refuse("Mods.ini is not UTF-8 text");
    if (why && why != std::errc::no_such_file_or_directory && why != std::errc::invalid_argument)
        return refuse(why.message());
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    if (std::optional<Failure> failure = replaceFileAtomically(file, withEnabledMods(old.value_or(""), names)))
        return refuse(failure->reason);
    return std::nullopt;
}

bool isWritableModName(std::string_view name)
{
    if (name.empty() || !isValidUtf8(name) || name.find(';') != std::string_view::npos)
        return false;
    return !containsNewline(name) && trimmedSpacesAndTabs(name).size() == name.size();
}

} // namespace kelvane
