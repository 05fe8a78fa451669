#pragma once

#include "core/files/tree_removal.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>

// Taking the installed game out of its folder while the user's own data stays, unless asked otherwise.
namespace kelvane {

// Lower-cased names of the game folder's entries that a removal without "all" keeps: saved games,
// settings and mods.
const std::set<std::string, std::less<>>& keptNames();

// What to do with one entry; deletePermanently is one, disposalByPath makes another.
using Disposal = std::function<std::optional<Failure>(const RemovalItem& item)>;
using RemovalStep = std::function<std::optional<Failure>()>;

// Removes the game from root: first both install markers, always deleted for good, so that from then on
// the folder no longer counts as installed; then afterMarker; then, with all, root itself goes to
// dispose, and without it every entry of root except the kept ones, in name order. The first failure stops
// it and is returned; what was disposed of by then stays so. Nothing at root is a success.
// Root is opened once and every later step goes through that descriptor, so renaming root or swapping it
// for a link meanwhile changes nothing of what is disposed of. Links are never followed: a link inside
// root is disposed of as a link; a root that is a link has no markers or entries of its own, so with all
// the link is disposed of, and without all the removal fails.
std::optional<Failure> removeGame(
    const std::filesystem::path& root, bool all, const Disposal& dispose, const RemovalStep& afterMarker = {});

// A disposal through an operation that can only take a path, such as moving to the Trash, which must see
// the entry's real location. The path is first checked to lead to the very entry found, and its folder to
// the folder opened, so a path that a rename or a link now leads elsewhere fails instead ("Stale file
// handle").
Disposal disposalByPath(std::function<std::optional<Failure>(const std::filesystem::path& item)> dispose);

} // namespace kelvane
