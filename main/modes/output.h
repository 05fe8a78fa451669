#pragma once

#include <string_view>

// Mod, slot and map names come from outside: on a terminal, a control character among them could move
// the cursor, retitle the window or worse. So while standard output is a terminal, every C0 and C1 control
// character and DEL is shown as an escape ("\x1B", "\u0085"), and so is every byte that is not part of
// well-formed UTF-8; scripts reading from a pipe or a file get the bytes exactly as they are.
namespace kelvane::modes {

// One result line on standard output: the text and one line feed. On a terminal a line feed inside the
// text is escaped too, so one line stays one line.
void printLine(std::string_view text);
// Text on standard output as given; on a terminal its line feeds stay line feeds.
void printText(std::string_view text);

inline constexpr int resultStatus = 0;
inline constexpr int failureStatus = 1;
inline constexpr int usageStatus = 2;

} // namespace kelvane::modes
