#pragma once

#include <optional>
#include <string>

namespace kelvane {

// The game's title for an edition string; the plain title when the edition is unknown.
std::string gameTitle(const std::optional<std::string>& edition);

} // namespace kelvane
