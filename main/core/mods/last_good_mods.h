#pragma once

#include "core/text/failure.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The mods of the last game run that ended well, so that a player whose new mods stop the game can go
// back to them.
namespace kelvane {

// KelvaneData/LastGoodMods.ini inside the game folder, in the Mods.ini format.
std::filesystem::path lastGoodModsURL(const std::filesystem::path& game);

// The recorded set, possibly empty; nothing when none is recorded or the file cannot be read.
std::optional<std::vector<std::string>> lastGoodMods(const std::filesystem::path& game);

// Records names as the last set that played, in one atomic write.
std::optional<Failure> recordLastGoodMods(const std::filesystem::path& game, const std::vector<std::string>& names);

} // namespace kelvane
