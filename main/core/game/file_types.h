#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Which of the game's folders a file belongs in, by its extension, as the game's own Default.ini says.
namespace kelvane {

// Lower-case extension with its dot (".unr") to the game folder its files belong in ("Maps").
using FileTypeTable = std::map<std::string, std::string>;

// The table from the ISO Latin-1 text of a game's Default.ini: ".int" to "System", then the
// [Core.System] search paths of the form ../<Folder>/*.<ext>.
FileTypeTable parseFileTypeTable(std::string_view latin1);

// The table of the game's System/Default.ini (or System/0/Default.ini); nothing when there is none.
std::optional<FileTypeTable> fileTypeTable(const std::filesystem::path& game);

// The first entry of the folder, in listing order, named like name ignoring case, that is (or is not) a
// folder.
std::optional<std::filesystem::path> child(
    const std::filesystem::path& folder, std::string_view name, bool isDirectory);

} // namespace kelvane
