/*
 * Reads the install state and the edition from the marker in the game folder; the forms without an
 * argument use gameURL().
 */
#include "core/install_marker.h"

#include "core/files.h"
#include "core/locations.h"
#include "core/text.h"

#include <sys/stat.h>

namespace kelvane {

namespace {

std::string markerPath(const std::filesystem::path& game) { return game.string() + "/" + installedMarkerName; }

} // namespace

bool isInstalled(const std::filesystem::path& game)
{
    struct stat status { };
    // stat follows links, so a marker that is a dangling link counts as absent.
    return ::stat(markerPath(game).c_str(), &status) == 0;
}

bool isInstalled() { return isInstalled(gameURL()); }

std::optional<std::string> installedEdition(const std::filesystem::path& game)
{
    auto text = readFile(markerPath(game));
    if (!text || !isValidUtf8(*text))
        return std::nullopt;
    constexpr std::string_view prefix = "edition=";
    for (const std::string& line : splitAtLineFeeds(*text)) {
        // "edition=UK 1.1" gives "UK 1.1"; a bare "edition=" gives an empty string, not nullopt.
        if (line.starts_with(prefix))
            return line.substr(prefix.size());
    }
    return std::nullopt;
}

std::optional<std::string> installedEdition() { return installedEdition(gameURL()); }

} // namespace kelvane
