#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Texts of the core that the window shows in the player's language. The command line prints them in
// English as they stand; the app layer looks each up in its translations where it hands it to a view.

// Marks a fixed text for lupdate, which reads it as QT_TRANSLATE_NOOP: the context names the class that
// translates it. The text itself is unchanged.
#define KELVANE_TEXT(context, text) text
// The same for a text with %n, which lupdate reads as QT_TRANSLATE_N_NOOP: it has a form for each count.
#define KELVANE_COUNTED_TEXT(context, text) text

namespace kelvane {

// A sentence the core words from parts: the marked source text with %1, %2, … (and %n where it counts)
// and its arguments in order, so that the window translates it whole rather than in fragments.
struct Sentence {
    std::string source; // empty for a text that has no translation of its own
    std::vector<std::string> arguments = {};
    std::int64_t count = -1; // the %n of a text that counts, -1 for none
    friend bool operator==(const Sentence&, const Sentence&) = default;
};

// The source with each %1…%9 replaced by its argument, as the English window and the command line read it.
std::string english(const Sentence& sentence);

} // namespace kelvane
