/*
 * Stores named lists of mods as text files and turns a list of names back into a full mod list.
 * Writing goes through escaped and fileNameFor, reading through storedName and unescaped, so each
 * pair has to stay in step. modSets parses the whole folder on each call, and findModSet searches
 * its result. Saving and deleting both start from findModSet, so the name a set resolves to when
 * read, not the file name expected for it, decides which file is replaced or removed. No state is
 * held between calls.
 */
#include "core/mods/mod_sets.h"

#include "core/files/files.h"
#include "core/files/text_file.h"
#include "core/mods/mods_ini.h"
#include "core/text/lines.h"
#include "core/text/text.h"
#include "core/text/unicode_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_set>

namespace kelvane {

namespace {

// Letters, digits, "-" and "_" stay, and so do the bytes of non-ASCII characters, so a Cyrillic name
// stays readable in a file manager; everything else (".", "/", "%", spaces, controls) becomes %XX. No
// escaped name can then be "..", hide its file or reach another folder.
std::string escaped(std::string_view name)
{
    // "My Mod.v2" becomes "My%20Mod%2Ev2". A "%" in the name is itself written as %25, which is
    // what lets unescaped restore the exact name.
    std::string text;
    for (char character : name) {
        // Where char is signed, a byte of a non-ASCII character would be negative and fail the
        // 0x80 test, so the comparison is made on the unsigned value.
        auto byte = static_cast<unsigned char>(character);
        bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
            || byte == '-' || byte == '_' || byte >= 0x80;
        if (kept) {
            text += character;
            continue;
        }
        // Exactly "%", two hex digits and the terminating zero.
        char code[4];
        std::snprintf(code, sizeof code, "%%%02X", byte);
        text += code;
    }
    return text;
}

int hexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return -1;
}

// The inverse of escaped, but tolerant of text typed by hand: a "%" not followed by two hex digits
// stays as it is, so "50%" reads back as "50%".
std::string unescaped(std::string_view text)
{
    std::string name;
    for (size_t index = 0; index < text.size(); ++index) {
        // The bound requires both digits to exist before either is read. "%2E" gives 2 * 16 + 14 =
        // 46, the full stop, and the index then skips the two digits.
        int high = index + 2 < text.size() && text[index] == '%' ? hexValue(text[index + 1]) : -1;
        int low = high >= 0 ? hexValue(text[index + 2]) : -1;
        if (low < 0) {
            name += text[index];
            continue;
        }
        name += static_cast<char>(high * 16 + low);
        index += 2;
    }
    return name;
}

// FNV-1a in 64 bits, xor before multiply. The result becomes part of a file name, so it has to be
// the same in every run, which std::hash does not promise.
std::uint64_t fingerprint(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (char character : text) {
        hash ^= static_cast<unsigned char>(character);
        hash *= 1099511628211ull;
    }
    return hash;
}

// File names end at 255 bytes; a longer escaped name keeps its start, cut between characters, and a
// fingerprint of the whole name keeps it apart from others that start alike ("~" is always escaped in a
// name). The name itself is kept in the file.
constexpr size_t fileNameBudget = 200;
// A shortened name is at most 180 bytes, plus 17 for "~" and sixteen hex digits, plus 4 for
// ".ini": 201 in all. An uncut one reaches 204 at most.
constexpr size_t keptStart = 180;

std::string fileNameFor(std::string_view name)
{
    std::string text = escaped(name);
    if (text.size() > fileNameBudget) {
        size_t cut = keptStart;
        // UTF-8 continuation bytes have the top bits 10. While the first byte to be dropped is one
        // of them, the cut lies inside a character and moves back to its start.
        auto continuation = [&](size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; };
        while (cut > 0 && continuation(cut))
            --cut;
        // A "%" one or two bytes before the cut means an escape was split, so it is dropped whole.
        // With the cut at 180, a "%" at 178 moves it to 178, while one at 177 is a complete escape
        // and stays.
        for (size_t back = 1; back <= 2 && cut >= back; ++back) {
            if (text[cut - back] == '%')
                cut -= back;
        }
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "~%016llX", static_cast<unsigned long long>(fingerprint(name)));
        text = text.substr(0, cut) + suffix;
    }
    return text + ".ini";
}

constexpr std::string_view setSection = "[Set]";
constexpr std::string_view nameKey = "Name";

// The name kept in a set's file, or nothing.
std::optional<std::string> storedName(std::string_view text)
{
    // A Name key counts only below a [Set] header; any other header ends that section. The first
    // match wins.
    bool inside = false;
    for (std::string_view line : Lines(text, LineBreaks::newlines)) {
        std::string_view trimmed = trimmedSpacesAndTabs(line);
        if (trimmed.starts_with('[')) {
            inside = equalIgnoringCase(trimmed, setSection);
            continue;
        }
        size_t equals = trimmed.find('=');
        if (inside && equals != std::string_view::npos
            && equalIgnoringCase(trimmedSpacesAndTabs(trimmed.substr(0, equals)), nameKey))
            return unescaped(trimmedSpacesAndTabs(trimmed.substr(equals + 1)));
    }
    return std::nullopt;
}

std::optional<ModSet> readModSet(const std::filesystem::path& file)
{
    // A file that cannot be read is treated as no set, so one bad file does not stop the others
    // from being listed.
    std::optional<std::string> text = readUtf8File(file, modsIniLimit);
    if (!text)
        return std::nullopt;
    // A Mods.ini copied in by hand names its set by its file's name.
    std::string stem = file.stem().string();
    // The file's name is used only when no Name key exists. A key with an empty value yields an
    // empty name, and the check below then rejects the file.
    std::string name = storedName(*text).value_or(unescaped(stem));
    // Checked after unescaping, because an escape such as %FF can produce bytes that are not UTF-8
    // even in a file that is.
    if (name.empty() || !isValidUtf8(name))
        return std::nullopt;
    return ModSet { std::move(name), enabledMods(*text), file };
}

} // namespace

RestoredMods restoredMods(const std::filesystem::path& game, const std::vector<std::string>& names)
{
    std::vector<std::string> folders = subfolders(game / "Mods");
    std::vector<std::string> folderKeys;
    for (const std::string& folder : folders)
        folderKeys.push_back(caseFolded(folder));
    std::vector<bool> taken(folders.size(), false);

    RestoredMods restored;
    // Holds folded names, missing ones included. With folders Alpha and Hats, the names hats,
    // HATS, Boots give Hats on, Alpha off and Boots once in missing.
    std::unordered_set<std::string> seen;
    for (const std::string& name : names) {
        std::string key = caseFolded(name);
        if (!seen.insert(key).second)
            continue;
        auto found = std::find(folderKeys.begin(), folderKeys.end(), key);
        if (found == folderKeys.end()) {
            restored.missing.push_back(name);
            continue;
        }
        restored.mods.push_back({ folders[static_cast<size_t>(found - folderKeys.begin())], true, false });
        // Folders that differ only in case are all marked, so a twin of a switched-on folder is
        // not listed again as off.
        for (size_t index = 0; index < folders.size(); ++index)
            taken[index] = taken[index] || folderKeys[index] == key;
    }
    for (size_t index = 0; index < folders.size(); ++index) {
        if (!taken[index])
            restored.mods.push_back({ folders[index], false, false });
    }
    return restored;
}

// Entries whose folder is missing are enabled too, so their names are kept here.
std::vector<std::string> enabledModNames(const std::vector<Mod>& mods)
{
    std::vector<std::string> names;
    for (const Mod& mod : mods) {
        if (mod.enabled)
            names.push_back(mod.name);
    }
    return names;
}

bool sameMods(const std::vector<std::string>& first, const std::vector<std::string>& second)
{
    // Passing both ends makes lists of different length unequal instead of reading past the
    // shorter one.
    return std::equal(first.begin(), first.end(), second.begin(), second.end(),
        [](const std::string& one, const std::string& other) { return equalIgnoringCase(one, other); });
}

namespace {

std::string commaJoined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

} // namespace

std::string neededModsText(std::string_view whose, const std::vector<std::string>& missing)
{
    return std::string(whose) + " needs mods that are not in the Mods folder: " + commaJoined(missing) + ".";
}

std::string usedWithoutText(std::string_view set, const std::vector<std::string>& missing)
{
    return "The set " + std::string(set)
        + " is on without the mods that are not in the Mods folder: " + commaJoined(missing) + ".";
}

// Only builds the path; the folder itself is created by saveModSet.
std::filesystem::path modSetsURL(const std::filesystem::path& game) { return game / "KelvaneData/ModSets"; }

std::vector<ModSet> modSets(const std::filesystem::path& game)
{
    std::vector<ModSet> sets;
    std::filesystem::path folder = modSetsURL(game);
    for (const DirectoryEntry& entry : directoryEntries(folder)) {
        // The extension is compared exactly, so it has to match the lower-case ".ini" that
        // fileNameFor appends.
        if (!entry.isRegularFile || entry.name.starts_with('.') || !entry.name.ends_with(".ini"))
            continue;
        if (std::optional<ModSet> set = readModSet(folder / entry.name))
            sets.push_back(std::move(*set));
    }
    // As the mod list sorts folders: byte order first, so names the collator ranks equal keep one order.
    std::sort(sets.begin(), sets.end(), [](const ModSet& first, const ModSet& second) {
        // Two files can hold the same name, so the path breaks the tie. That gives findModSet the
        // same first match every time.
        return first.name != second.name ? first.name < second.name : first.file < second.file;
    });
    std::stable_sort(sets.begin(), sets.end(), [](const ModSet& first, const ModSet& second) {
        return compareLocalizedIgnoringCase(first.name, second.name) < 0;
    });
    return sets;
}

std::optional<ModSet> findModSet(const std::filesystem::path& game, std::string_view name)
{
    for (ModSet& set : modSets(game)) {
        if (equalIgnoringCase(set.name, name))
            return std::move(set);
    }
    return std::nullopt;
}

std::optional<Failure> saveModSet(
    const std::filesystem::path& game, const std::string& name, const std::vector<std::string>& mods)
{
    if (name.empty())
        return failure({ KELVANE_TEXT("kelvane::Launcher", "A set needs a name.") });
    if (!isValidUtf8(name))
        return failure({ KELVANE_TEXT("kelvane::Launcher", "A set's name must be UTF-8 text.") });
    std::filesystem::path folder = modSetsURL(game);
    // Looked up before writing, since afterwards the search could find the new file instead of the
    // one it replaces.
    std::optional<ModSet> old = findModSet(game, name);
    std::filesystem::path file = folder / fileNameFor(name);
    std::error_code ignored;
    // A failure here is not reported on its own: without the folder the write below fails and
    // supplies the reason.
    std::filesystem::create_directories(folder, ignored);
    // For the name "My set" and the mod Hats this gives [Set], Name=My%20set, a blank line, [Mods]
    // and Enabled=Hats. Escaping keeps a ";" or a line break in the name from disturbing the
    // format.
    std::string text
        = withEnabledMods(std::string(setSection) + "\n" + std::string(nameKey) + "=" + escaped(name) + "\n", mods);
    // The new file is written before the old one is removed, so a refused write leaves the old set
    // in place.
    if (std::optional<Failure> refusal = replaceFileAtomically(file, text))
        return failure(
            { KELVANE_TEXT("kelvane::Launcher", "Could not save the set %1: %2."), { name, refusal->reason } }, file,
            refusal->reason);
    // Renamed in case only: where the file system ignores case too, the old file is the new one.
    if (old && old->file != file && !std::filesystem::equivalent(old->file, file, ignored))
        std::filesystem::remove(old->file, ignored);
    return std::nullopt;
}

std::optional<Failure> deleteModSet(const std::filesystem::path& game, std::string_view name)
{
    std::optional<ModSet> set = findModSet(game, name);
    if (!set)
        return failure(noSet(name));
    std::error_code error;
    // remove also returns false when the file was already gone, without setting error. That counts
    // as deleted; only a real error is reported.
    if (!std::filesystem::remove(set->file, error) && error)
        return failure(
            { KELVANE_TEXT("kelvane::Launcher", "Could not delete the set %1: %2."), { set->name, error.message() } },
            set->file, error.message());
    return std::nullopt;
}

Sentence noSet(std::string_view name)
{
    return { KELVANE_TEXT("kelvane::Launcher", "There is no set named %1."), { std::string(name) } };
}

std::string noSetText(std::string_view name) { return english(noSet(name)); }

} // namespace kelvane
