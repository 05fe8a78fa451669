/*
 * Fills numbered placeholders in one pass from left to right, so a "%1" inside an inserted
 * argument is not expanded again.
 */
#include "core/text/window_text.h"

namespace kelvane {

std::string english(const Sentence& sentence)
{
    const std::string& source = sentence.source;
    std::string text;
    for (std::size_t index = 0; index < source.size(); ++index) {
        // A character below '1' wraps to a huge value, so "%0" fails the range test and stays as
        // written.
        std::size_t argument = index + 1 < source.size() ? std::size_t(source[index + 1] - '1') : 9;
        if (source[index] == '%' && argument < 9 && argument < sentence.arguments.size()) {
            text += sentence.arguments[argument];
            ++index;
        } else {
            text += source[index];
        }
    }
    return text;
}

} // namespace kelvane
