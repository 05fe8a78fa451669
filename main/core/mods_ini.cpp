/*
 * Reads and rewrites the Enabled entries of the [Mods] section as plain text, without touching the
 * file. enabledMods and withEnabledMods split lines the same way and share isEnabledEntry, so
 * entries written by one are recognised by the other; isWritableModName filters out names that
 * would not come back unchanged.
 */
#include "core/mods_ini.h"

#include "core/text.h"
#include "core/unicode_text.h"

#include <unordered_set>

namespace kelvane {

namespace {

std::string_view beforeComment(std::string_view line) { return line.substr(0, line.find(';')); }

bool isModsHeader(std::string_view line)
{
    return equalIgnoringCase(trimmedSpacesAndTabs(beforeComment(line)), "[Mods]");
}

bool beginsSection(std::string_view line) { return trimmedSpacesAndTabs(line).starts_with('['); }

// A commented-out entry such as "; Enabled=A" has the key "; Enabled", so it is no entry and a
// rewrite keeps it.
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
    for (std::string_view line : splitAtNewlines(ini)) {
        std::string_view text = trimmedSpacesAndTabs(beforeComment(line));
        if (text.starts_with('[')) {
            inside = equalIgnoringCase(text, "[Mods]");
            continue;
        }
        if (!inside || !isEnabledEntry(text))
            continue;
        // Cut at the first "=" only: "Enabled = A=B ; note" yields A=B.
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
    // One CR LF anywhere makes every line of the result end in CR LF.
    const std::string_view ending = ini.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";

    // The rewriter splits at the same breaks as the reader, so a [Mods] header ended by a lone LF in a
    // CR LF file is found here too, rather than a second section being added while the old entries keep
    // reading back.
    std::vector<std::string> lines;
    if (!ini.empty()) {
        for (std::string_view line : splitAtNewlines(ini))
            lines.emplace_back(line);
        // A final line break leaves an empty last piece; kept, it would add a blank line with each
        // rewrite.
        if (lines.back().empty())
            lines.pop_back();
    }

    std::vector<std::string> entries;
    for (const std::string& name : names) {
        if (isWritableModName(name))
            entries.push_back("Enabled=" + name);
    }

    size_t header = 0;
    while (header < lines.size() && !isModsHeader(lines[header]))
        ++header;

    if (header < lines.size()) {
        size_t end = header + 1;
        while (end < lines.size() && !beginsSection(lines[end]))
            ++end;
        std::vector<std::string> kept;
        for (size_t index = header + 1; index < end; ++index) {
            if (!isEnabledEntry(lines[index]))
                kept.push_back(std::move(lines[index]));
        }
        // New entries go after the section's other lines but before its trailing blank ones, so
        // the gap to the next section stays: with B and C, the lines [Mods], Enabled=A, blank,
        // [Video] become [Mods], Enabled=B, Enabled=C, blank, [Video].
        size_t insertion = kept.size();
        while (insertion > 0 && trimmedSpacesAndTabs(kept[insertion - 1]).empty())
            --insertion;
        kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(insertion), entries.begin(), entries.end());
        // Must come after the loop above, which has moved the kept lines out of this range; the
        // header line itself stays.
        lines.erase(
            lines.begin() + static_cast<std::ptrdiff_t>(header) + 1, lines.begin() + static_cast<std::ptrdiff_t>(end));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(header) + 1, kept.begin(), kept.end());
    } else {
        if (!lines.empty() && !trimmedSpacesAndTabs(lines.back()).empty())
            lines.emplace_back();
        lines.emplace_back("[Mods]");
        lines.insert(lines.end(), entries.begin(), entries.end());
    }

    // Each line gets the ending, so a text with lines ends in a line break even if ini did not.
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += ending;
    }
    return text;
}

bool isWritableModName(std::string_view name)
{
    if (name.empty() || !isValidUtf8(name) || name.find(';') != std::string_view::npos)
        return false;
    return !containsNewline(name) && trimmedSpacesAndTabs(name).size() == name.size();
}

} // namespace kelvane
