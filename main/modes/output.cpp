#include "modes/output.h"

#include <cstdio>

namespace kelvane::modes {

void printText(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void printLine(std::string_view text)
{
    printText(text);
    std::fputc('\n', stdout);
}

} // namespace kelvane::modes
