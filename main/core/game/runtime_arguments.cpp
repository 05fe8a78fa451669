/*
 * Builds the arguments that start the runtime on a game folder, optionally on a given map.
 */
#include "core/game/runtime_arguments.h"

namespace kelvane {

std::vector<std::string> playArguments(const std::filesystem::path& game, const std::optional<std::string>& map)
{
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(game, error);
    // If absolute fails, the folder is passed as given.
    std::vector<std::string> arguments { "--root", (error ? game : full).string(), "--launched-by-launcher" };
    if (map) {
        arguments.emplace_back("--map");
        arguments.push_back(*map);
    }
    return arguments;
}

} // namespace kelvane
