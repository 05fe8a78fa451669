/*
 * Answers questions about a game's mods, save slots and start maps in lines a script can read, and
 * applies the fix for a single mod. Each run takes a path from its first word, lets the core
 * functions read and judge the files, and only shapes their answer here, with lists joined by "|".
 * The word rules have to hold first, since the runs index their words unchecked.
 */
#include "modes/mods_modes.h"

#include "core/files/files.h"
#include "core/files/text_file.h"
#include "core/game/runtime_arguments.h"
#include "core/mods/misplaced_files.h"
#include "core/mods/mod_fix.h"
#include "core/mods/mod_list.h"
#include "core/mods/mods_ini.h"
#include "core/mods/save_slots.h"
#include "core/mods/start_maps.h"
#include "modes/output.h"

namespace kelvane::modes {

namespace {

std::string joined(const std::vector<std::string>& items, std::string_view separator)
{
    // Separators go between items only, so "a" and "b" with "|" give "a|b", and no items give an
    // empty string.
    std::string text;
    for (size_t index = 0; index < items.size(); ++index) {
        if (index > 0)
            text += separator;
        text += items[index];
    }
    return text;
}

} // namespace

bool modsIniAccepts(Words words) { return !words.empty(); }

int modsIni(Words words)
{
    std::error_code why;
    auto text = readUtf8File(words[0], modsIniLimit, &why);
    if (!text) {
        // Every cause but the size limit prints "FAIL no file", so that text does not prove that
        // the file is absent.
        printLine(why == std::errc::file_too_large ? "FAIL too large" : "FAIL no file");
        return failureStatus;
    }
    // The file alone lists its enabled mods. Further words are the names to enable, and the
    // changed text is only printed, not saved; printText adds no line feed of its own.
    if (words.size() == 1)
        printLine(joined(enabledMods(*text), "|"));
    else
        printText(withEnabledMods(*text, std::vector<std::string>(words.begin() + 1, words.end())));
    return resultStatus;
}

bool modsNoticeAccepts(Words words) { return words.size() == 1; }

int modsNotice(Words words)
{
    std::filesystem::path game = words[0];
    // An ini file that cannot be read counts as empty text, so the notice is still worked out from
    // the save slots instead of failing.
    std::vector<std::string> enabled = enabledMods(readUtf8File(modsIniURL(game), modsIniLimit).value_or(""));
    for (const std::string& line : noticeLines(enabled, slotMods(game)))
        printLine(line);
    return resultStatus;
}

bool slotModsAccepts(Words words) { return words.size() == 1; }

int slotModsMode(Words words)
{
    // The header lies well inside the first 64 KiB, and nothing after it changes the answer.
    auto bytes = readFile(words[0], slotReadLimit);
    // An unreadable file and bytes that readSlot gives nothing for both print "unknown", and still
    // end with resultStatus.
    auto slot = bytes ? readSlot(*bytes) : std::nullopt;
    if (!slot)
        printLine("unknown");
    else if (slot->legacy)
        printLine("legacy");
    else if (slot->mods.empty())
        printLine("-");
    else
        printLine(joined(slot->mods, "|"));
    return resultStatus;
}

bool modsCheckAccepts(Words words) { return words.size() == 1; }

int modsCheck(Words words)
{
    std::filesystem::path game = words[0];
    std::vector<Mod> mods = modList(game);
    // With nothing missing and nothing misplaced there is no output at all, and the status is the
    // same either way.
    if (auto text = missingText(mods))
        printLine(*text);
    for (const std::string& line : misplacedLines(game, mods))
        printLine(line);
    return resultStatus;
}

bool fixModAccepts(Words words) { return words.size() == 2; }

int fixModMode(Words words)
{
    if (auto failure = fixMod(words[0], words[1])) {
        printLine("FAIL " + failure->path.string() + ": " + failure->reason);
        return failureStatus;
    }
    printLine("OK");
    return resultStatus;
}

bool startMapsAccepts(Words words) { return words.size() == 1 || words.size() == 2; }

int startMaps(Words words)
{
    std::vector<StartMap> maps = addedMaps(std::filesystem::path(words[0]));
    std::vector<std::string> labels = startMapLabels(maps);
    std::vector<std::string> entries;
    // Labels are read by the index of their map, so startMapLabels has to give one for each map in
    // the same order. Map "m1" of mod "x" labelled "One" becomes "m1@x=One".
    for (size_t index = 0; index < maps.size(); ++index)
        entries.push_back(maps[index].map + "@" + maps[index].mod + "=" + labels[index]);
    // Printed even when there are no maps, as an empty line, so the arguments are on the second
    // line in either case.
    printLine(joined(entries, "|"));
    std::optional<std::string> choice = words.size() == 2 ? std::optional<std::string>(words[1]) : std::nullopt;
    // The arguments are joined by plain spaces without quoting, so one that holds a space looks
    // like two here.
    printLine(joined(playArguments("/g", keptStartMap(choice, maps)), " "));
    return resultStatus;
}

} // namespace kelvane::modes
