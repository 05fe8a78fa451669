#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kelvane {

// The game's title for an edition string; the plain title when the edition is unknown.
std::string gameTitle(const std::optional<std::string>& edition);

// The about panel's credits: which game the launcher runs for this edition, that it ships none of the
// game's files, and the folder the game data lives in.
std::string credits(const std::optional<std::string>& edition, const std::filesystem::path& game);

} // namespace kelvane
