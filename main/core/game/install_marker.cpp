#include "core/game/install_marker.h"

#include "core/files/text_file.h"
#include "core/game/locations.h"
#include "core/text/lines.h"

#include <sys/stat.h>

namespace kelvane {

namespace {

// The setup tool writes one short line; a marker this large is not its, and its edition is unknown.
constexpr std::size_t markerLimit = 64 * 1024;

std::string markerPath(const std::filesystem::path& game) { return game.string() + "/" + installedMarkerName; }

} // namespace

bool isInstalled(const std::filesystem::path& game)
{
    struct stat status { };
    return ::stat(markerPath(game).c_str(), &status) == 0;
}

bool isInstalled() { return isInstalled(gameURL()); }

std::optional<std::string> installedEdition(const std::filesystem::path& game)
{
    auto text = readUtf8File(markerPath(game), markerLimit);
    if (!text)
        return std::nullopt;
    constexpr std::string_view prefix = "edition=";
    for (std::string_view line : Lines(*text)) {
        if (line.starts_with(prefix))
            return std::string(line.substr(prefix.size()));
    }
    return std::nullopt;
}

std::optional<std::string> installedEdition() { return installedEdition(gameURL()); }

} // namespace kelvane
