#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

// Taking the installed game out of its folder while the user's own data stays, unless asked otherwise.
namespace kelvane {

// Lower-cased names of the game folder's entries that a removal without "all" keeps: saved games,
// settings and mods.
const std::set<std::string, std::less<>>& keptNames();

// Why a removal stopped: one line, naming the item and the system's reason.
struct RemovalError {
    std::string description;
    friend bool operator==(const RemovalError&, const RemovalError&) = default;
};

// Nothing means the step succeeded.
using RemovalResult = std::optional<RemovalError>;
using Disposal = std::function<RemovalResult(const std::filesystem::path& item)>;
using RemovalStep = std::function<RemovalResult()>;

// Removes the game from root: first both install markers, always deleted for good, so that from then on
// the folder no longer counts as installed; then afterMarker; then, with all, root itself goes to
// dispose, and without it every entry of root except the kept ones. The first failure stops it and is
// returned; what was disposed of by then stays so. Nothing at root is a success. Links are never
// followed: a link inside root is disposed of as a link; a root that is a link has no markers or entries
// of its own, so with all the link is disposed of, and without all the removal fails.
RemovalResult removeGame(
    const std::filesystem::path& root, bool all, const Disposal& dispose, const RemovalStep& afterMarker = {});

// The disposal that deletes for good, without following links; its failure names the item deep inside
// that could not go.
RemovalResult deletePermanently(const std::filesystem::path& item);

} // namespace kelvane
