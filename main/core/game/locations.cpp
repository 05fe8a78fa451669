/*
 * Builds the launcher's paths as a chain: home leads to the data folder, that to the game folder,
 * and saves, settings, logs and mods lie below it. Each of these is a function-local static, so
 * its first call also fixes the paths it is built from, and a later change to HOME has no effect.
 * The bundle and runtime lookups start from the executable's path instead and keep nothing between
 * calls.
 */
#include "core/game/locations.h"

#include "core/system/platform.h"

#include <cstdlib>

namespace kelvane {

std::string homeFrom(const char* environmentHome)
{
    // An empty HOME counts as unset, since paths built on it would be relative.
    if (environmentHome && *environmentHome)
        return environmentHome;
    return platform::passwordDatabaseHome().value_or("/");
}

const std::string& home()
{
    static const std::string value = homeFrom(std::getenv("HOME"));
    return value;
}

const std::filesystem::path& dataURL()
{
    static const std::filesystem::path value = platform::dataFolder(home());
    return value;
}

const std::filesystem::path& gameURL()
{
    static const std::filesystem::path value = dataURL() / "game";
    return value;
}

const std::filesystem::path& savesURL()
{
    static const std::filesystem::path value = gameURL() / "Save";
    return value;
}

const std::filesystem::path& settingsURL()
{
    static const std::filesystem::path value = gameURL() / "KelvaneData";
    return value;
}

const std::filesystem::path& logsURL()
{
    static const std::filesystem::path value = settingsURL() / "logs";
    return value;
}

const std::filesystem::path& launchLogURL()
{
    static const std::filesystem::path value = platform::launchLogFile(home());
    return value;
}

const std::filesystem::path& modsURL()
{
    static const std::filesystem::path value = gameURL() / "Mods";
    return value;
}

const std::filesystem::path& modsIniURL()
{
    static const std::filesystem::path value = settingsURL() / "Mods.ini";
    return value;
}

std::optional<std::filesystem::path> bundleURL()
{
    auto executable = platform::executablePath();
    if (!executable)
        return std::nullopt;
    // For /Apps/K.app/Contents/<folder>/k the parents are <folder>, Contents and K.app; all three
    // must match, case included.
    std::filesystem::path platformFolder = executable->parent_path();
    std::filesystem::path contents = platformFolder.parent_path();
    std::filesystem::path bundle = contents.parent_path();
    if (platformFolder.filename() != platform::bundleExecutableFolder || contents.filename() != "Contents"
        || bundle.extension() != ".app")
        return std::nullopt;
    return bundle;
}

std::filesystem::path runtimeURL()
{
    // Outside a bundle the executable's own folder stands in for the resource folder, as the
    // platform's bundle lookup does for a bare executable.
    if (auto bundle = bundleURL())
        return *bundle / "Contents" / "Resources" / runtimeName;
    if (auto executable = platform::executablePath())
        return executable->parent_path() / runtimeName;
    // With the error overload a failed lookup does not throw: the path is empty and the result is
    // the bare relative runtimeName.
    std::error_code error;
    return std::filesystem::current_path(error) / runtimeName;
}

} // namespace kelvane
