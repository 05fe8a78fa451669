/*
 * Keeps a list of mod names in a file inside the game folder, built and parsed by the same helpers
 * as Mods.ini text.
 */
#include "core/mods/last_good_mods.h"

#include "core/files/files.h"
#include "core/files/text_file.h"
#include "core/mods/mods_ini.h"

namespace kelvane {

std::filesystem::path lastGoodModsURL(const std::filesystem::path& game)
{
    return game / "KelvaneData/LastGoodMods.ini";
}

std::optional<std::vector<std::string>> lastGoodMods(const std::filesystem::path& game)
{
    std::optional<std::string> text = readUtf8File(lastGoodModsURL(game), modsIniLimit);
    if (!text)
        return std::nullopt;
    return enabledMods(*text);
}

std::optional<Failure> recordLastGoodMods(const std::filesystem::path& game, const std::vector<std::string>& names)
{
    std::filesystem::path file = lastGoodModsURL(game);
    std::error_code ignored;
    // The error is dropped here; the write below has the last word on success.
    std::filesystem::create_directories(file.parent_path(), ignored);
    // Starting from empty text means nothing of an earlier record is carried over.
    return replaceFileAtomically(file, withEnabledMods("", names));
}

} // namespace kelvane
