/*
 * Switches on the mods of a save slot or a saved set, saves, deletes and lists sets, and prints
 * the last good mods. Slots and sets take the same path: the recorded mods go through
 * restoredMods, and then use decides whether missing ones stop it before the enabled list is
 * saved. The runs index their words unchecked, so the matching word rule has to hold first.
 */
#include "modes/mod_set_modes.h"

#include "core/mods/last_good_mods.h"
#include "core/mods/mod_sets.h"
#include "core/mods/mods_ini.h"
#include "core/mods/save_slots.h"
#include "modes/output.h"

#include <charconv>

namespace kelvane::modes {

namespace {

std::optional<int> slotNumber(const std::string& word)
{
    int number = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    // from_chars stops at the first character it cannot take, so the end check refuses "3x", and a
    // number too large for int sets error. The sign check is needed for "-0", which would
    // otherwise parse as slot 0.
    if (error != std::errc() || end != word.data() + word.size() || word.empty() || word[0] == '-')
        return std::nullopt;
    return number;
}

int fail(const std::string& reason)
{
    printLine("FAIL " + reason);
    return failureStatus;
}

// Switches on exactly the restored mods and says so. A save slot's mods are all or nothing, since the
// save loads well only with all of them; a saved set is used without the mods that are gone.
enum class Gone { refuse, leaveOut };

int use(const std::filesystem::path& game, const RestoredMods& restored, Gone gone, const std::string& refusal,
    const std::string& warning)
{
    // The refusal comes before saveEnabledMods, so a refused slot does not get as far as changing
    // the enabled mods.
    if (!restored.missing.empty() && gone == Gone::refuse)
        return fail(refusal);
    if (auto failure = saveEnabledMods(game, enabledModNames(restored.mods)))
        return fail(failure->text);
    // A warning still ends with resultStatus, since the mods that were found have been switched
    // on.
    printLine(restored.missing.empty() ? "OK" : warning);
    return resultStatus;
}

} // namespace

bool useSlotModsAccepts(Words words) { return words.size() == 2 && slotNumber(words[1]); }

int useSlotMods(Words words)
{
    std::filesystem::path game = words[0];
    // The dereference relies on useSlotModsAccepts having parsed this same word; without that
    // check an empty optional would be undefined behaviour.
    int number = *slotNumber(words[1]);
    std::string slot = "Slot " + std::to_string(number);
    for (const auto& [found, header] : slotMods(game)) {
        if (found != number)
            continue;
        // A slot that is listed but has no header gets its own message; one that is not listed at
        // all falls out of the loop to "has no save".
        if (!header)
            return fail(slot + " cannot be read.");
        RestoredMods restored = restoredMods(game, header->mods);
        return use(game, restored, Gone::refuse, neededModsText(slot, restored.missing), "");
    }
    return fail(slot + " has no save.");
}

bool modSetAccepts(Words words)
{
    return words.size() == 3 && (words[1] == "save" || words[1] == "use" || words[1] == "delete");
}

int modSet(Words words)
{
    std::filesystem::path game = words[0];
    const std::string& name = words[2];
    if (words[1] == "save") {
        if (auto failure = saveModSet(game, name, enabledModNames(modList(game))))
            return fail(failure->text);
        printLine("OK");
        return resultStatus;
    }
    if (words[1] == "delete") {
        if (auto failure = deleteModSet(game, name))
            return fail(failure->text);
        printLine("OK");
        return resultStatus;
    }
    // modSetAccepts admits three verbs and two have returned by now, so this is "use".
    std::optional<ModSet> set = findModSet(game, name);
    if (!set)
        return fail(noSetText(name));
    RestoredMods restored = restoredMods(game, set->mods);
    return use(game, restored, Gone::leaveOut, "", usedWithoutText(set->name, restored.missing));
}

bool modSetsAccepts(Words words) { return words.size() == 1; }

int modSetsMode(Words words)
{
    for (const ModSet& set : modSets(words[0]))
        printLine(set.name);
    return resultStatus;
}

bool lastGoodModsAccepts(Words words) { return words.size() == 1; }

int lastGoodModsMode(Words words)
{
    std::optional<std::vector<std::string>> names = lastGoodMods(words[0]);
    // No record prints nothing, while a recorded but empty list prints "-", so a script can tell
    // the two apart. The names "a" and "b" print as "a|b".
    if (!names)
        return resultStatus;
    std::string text;
    for (const std::string& name : *names)
        text += (text.empty() ? "" : "|") + name;
    printLine(names->empty() ? "-" : text);
    return resultStatus;
}

} // namespace kelvane::modes
