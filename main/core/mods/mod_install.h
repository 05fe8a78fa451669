#pragma once

#include "core/files/archive_extraction.h"
#include "core/text/failure.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// Installing a mod from the .zip or .7z it was downloaded as.
namespace kelvane {

// The extensions, lower-case and without the dot, of the archives a mod can be added from.
inline constexpr std::array<std::string_view, 2> modArchiveExtensions { "zip", "7z" };

// Those kinds as a sentence names them: ".zip or .7z".
inline std::string modArchiveKinds()
{
    std::string kinds;
    for (std::size_t index = 0; index < modArchiveExtensions.size(); ++index) {
        if (index > 0)
            kinds += index + 1 == modArchiveExtensions.size() ? " or " : ", ";
        kinds += ".";
        kinds += modArchiveExtensions[index];
    }
    return kinds;
}

// Success: the name of the new folder in Mods. Failure: why nothing was added.
using ModInstall = Result<std::string>;

// Unpacks archive into a hidden temporary folder inside the game's Mods folder and renames the mod into
// place only when everything is written, so a failure leaves nothing behind. The mod is the archive's
// single top-level folder, or the one folder holding the game's folders by the misplaced-files rule, or
// else everything in the archive; it is named after that folder or else after the archive. Entries
// outside the archive's own tree (absolute, with "..", through links), links and special files, and
// archives beyond limits (by the sizes their headers declare, before anything is written, and by what is
// written) are refused; so is anything but a regular file, a name any entry of Mods already has, ignoring
// case, and a name Mods.ini cannot hold. Entry names are read as UTF-8 whatever the locale. Nothing is
// switched on. What killed installs left is removed first (as removeAbandonedStaging). Blocks for as long
// as the unpacking takes, never on the archive's opening; safe on any thread.
// The default limits are far more than any mod of a 2001 game, far less than a disk.
ModInstall installMod(
    const std::filesystem::path& archive, const std::filesystem::path& game, ArchiveLimits limits = {});

// Removes the hidden folders that installs killed midway left in the game's Mods folder; those of installs
// still running, in this process or another, stay.
void removeAbandonedStaging(const std::filesystem::path& game);

} // namespace kelvane
