/*
 * Joins two sources into one list: the folders found on disk in Mods and the names switched on in
 * Mods.ini. modList takes the sorted folders from subfolders, matches names to them by case-folded
 * key and sets the flags that missingText later reads to word its complaint. Nothing is cached, so
 * each call of modList reads the disk again and may differ from the last.
 */
#include "core/mods/mod_list.h"

#include "core/files/files.h"
#include "core/files/text_file.h"
#include "core/mods/mods_ini.h"
#include "core/text/unicode_text.h"

#include <algorithm>

namespace kelvane {

std::vector<std::string> subfolders(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (DirectoryEntry& entry : directoryEntries(folder)) {
        if (entry.isDirectory && !entry.name.starts_with('.'))
            names.push_back(std::move(entry.name));
    }
    // Byte order first, so names the collator ranks equal (alpha and Alpha) still come out the same way
    // on every listing.
    std::sort(names.begin(), names.end());
    // The sort has to be stable, or the byte order set up above would be lost among names that
    // compare equal.
    std::stable_sort(names.begin(), names.end(), [](const std::string& first, const std::string& second) {
        return compareLocalizedIgnoringCase(first, second) < 0;
    });
    return names;
}

std::vector<Mod> modList(const std::filesystem::path& game)
{
    std::vector<std::string> folders = subfolders(game / "Mods");
    // A Mods.ini that cannot be read counts as empty text, so every folder is then listed as
    // switched off.
    std::vector<std::string> names = enabledMods(readUtf8File(modsIniURL(game), modsIniLimit).value_or(""));

    std::vector<std::string> folderKeys;
    for (const std::string& folder : folders)
        folderKeys.push_back(caseFolded(folder));
    // Runs parallel to folders and folderKeys: one index means the same folder in all three.
    std::vector<bool> taken(folders.size(), false);

    std::vector<Mod> mods;
    // With folders Alpha and Hats and the names hats, Gone, the result is Hats on, Gone on and
    // missing, Alpha off.
    for (const std::string& name : names) {
        std::string key = caseFolded(name);
        auto found = std::find(folderKeys.begin(), folderKeys.end(), key);
        if (found == folderKeys.end()) {
            mods.push_back({ name, true, true });
            continue;
        }
        mods.push_back({ folders[static_cast<size_t>(found - folderKeys.begin())], true, false });
        // Every folder equal to this name is a switched-on one, not only the first.
        for (size_t index = 0; index < folders.size(); ++index)
            taken[index] = taken[index] || folderKeys[index] == key;
    }
    for (size_t index = 0; index < folders.size(); ++index) {
        if (!taken[index])
            mods.push_back({ folders[index], false, false });
    }
    return mods;
}

void PrintTo(const Mod& mod, std::ostream* out)
{
    *out << '{' << mod.name << (mod.enabled ? " on" : " off") << (mod.missing ? " missing}" : "}");
}

std::string joinedAsList(const std::vector<std::string>& items)
{
    std::string text;
    for (size_t index = 0; index < items.size(); ++index) {
        if (index > 0)
            text += index + 1 == items.size() ? " and " : ", ";
        text += items[index];
    }
    return text;
}

std::optional<std::string> missingText(const std::vector<Mod>& mods)
{
    std::vector<std::string> gone;
    for (const Mod& mod : mods) {
        if (mod.enabled && mod.missing)
            gone.push_back(mod.name);
    }
    // Returning here also keeps the singular and plural wordings below from being built around an
    // empty list.
    if (gone.empty())
        return std::nullopt;
    std::string list = joinedAsList(gone);
    if (gone.size() == 1)
        return "The mod " + list + " is on, but its folder is gone. Turn off " + list
            + " or put its folder back into Mods.";
    return "The mods " + list + " are on, but their folders are gone. Turn off " + list
        + " or put their folders back into Mods.";
}

} // namespace kelvane
