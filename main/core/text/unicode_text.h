#pragma once

#include <string>
#include <string_view>
#include <vector>

// Names typed by users and names stored by file systems meet here: every comparison that ignores case,
// every change of case and the localized sort go through ICU, so "é" typed as one code point matches a
// folder whose name the file system stores decomposed. Bytes that are not UTF-8 are never guessed at:
// such a name only equals itself and keeps its case.
namespace kelvane {

// The key under which two names are equal ignoring case: canonical caseless matching (decompose, fold
// case, decompose again), so canonically equivalent spellings share a key.
std::string caseFolded(std::string_view text);
// The same key appended to out, which costs no allocation of its own for plain ASCII names.
void appendCaseFolded(std::string& out, std::string_view text);
bool equalIgnoringCase(std::string_view first, std::string_view second);

// Full case mappings (root locale) of the composed (NFC) text.
std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);

// The platform's localized, case-insensitive order: negative, zero or positive.
int compareLocalizedIgnoringCase(std::string_view first, std::string_view second);

// ISO Latin-1 bytes as UTF-8 text; every byte is a character, so this never fails.
std::string utf8FromLatin1(std::string_view bytes);

// A space separator (general category Zs) or a tab.
bool isSpaceOrTab(char32_t character);
// A line break as line-based readers see it: U+000A to U+000D, U+0085, U+2028, U+2029.
bool isNewline(char32_t character);

// Length in bytes of the line break (by isNewline) that starts at offset, 0 when none does; CR LF is one.
size_t lineBreakLength(std::string_view text, size_t offset);
// The lines between line breaks; the piece after the last break is kept, so "a\n" gives "a" and "".
std::vector<std::string_view> splitAtNewlines(std::string_view text);
bool containsNewline(std::string_view text);

// The text without the characters at both ends for which trims holds; bytes that are not UTF-8 stop the
// trimming like any character that is kept.
std::string_view trimmedWhere(std::string_view text, bool (*trims)(char32_t));
// The text without the spaces and tabs at both ends (by isSpaceOrTab).
std::string_view trimmedSpacesAndTabs(std::string_view text);
// Whitespace and line breaks in the Unicode sense.
bool isUnicodeWhitespace(char32_t character);

} // namespace kelvane
