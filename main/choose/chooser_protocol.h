#pragma once

// The chooser helper opens one file chooser for the window process, so that Qt Widgets, which Qt's own
// chooser is made of, loads in a short child instead of in the window for as long as it is open. It takes
// three arguments: what may be chosen (itemsArgument or filesArgument), the chooser's message, and the
// X11 window it belongs to as a decimal id, or an empty argument on a desktop that has none to name. It
// writes each chosen item's URL, encoded, on a line of its own on its standard output and exits with 0; a
// chooser closed without a choice writes nothing.
namespace kelvane::chooser {

inline constexpr const char* programName = "kelvane-choose";

// Folders and files together, as the game may be a folder, a disc image or an archive.
inline constexpr const char* itemsArgument = "items";
// Files only.
inline constexpr const char* filesArgument = "files";

} // namespace kelvane::chooser
