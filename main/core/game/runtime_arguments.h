#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kelvane {

// The runtime's command line after its own name; each element is one argument, nothing is quoted.
std::vector<std::string> playArguments(const std::filesystem::path& game, const std::optional<std::string>& map);

} // namespace kelvane
