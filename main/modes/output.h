#pragma once

#include <string_view>

namespace kelvane::modes {

// One result line on standard output: the text and one line feed.
void printLine(std::string_view text);
// Text on standard output exactly as given.
void printText(std::string_view text);

inline constexpr int resultStatus = 0;
inline constexpr int failureStatus = 1;
inline constexpr int usageStatus = 2;

} // namespace kelvane::modes
