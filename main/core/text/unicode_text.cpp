/*
 * Compares, case-maps, splits and trims UTF-8 text, mostly through ICU. The functions that change
 * case take a byte-only path for ASCII and hand malformed UTF-8 back as it came, so they convert
 * and normalize only valid non-ASCII text. Equality goes through case folding, while ordering goes
 * through a collator built on first use and falls back to folded text without one. The line
 * functions share one break test on raw bytes, and trimming is a single walk that takes its
 * character test as a parameter.
 */
#include "core/text/unicode_text.h"

#include "core/text/text.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace kelvane {

namespace {

// The instance belongs to ICU and must not be deleted. On null, normalized passes its text through
// unchanged.
const icu::Normalizer2* normalizer(UNormalization2Mode mode)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* instance = icu::Normalizer2::getInstance(nullptr, "nfc", mode, status);
    return U_SUCCESS(status) ? instance : nullptr;
}

icu::UnicodeString normalized(const icu::UnicodeString& text, UNormalization2Mode mode)
{
    const icu::Normalizer2* instance = normalizer(mode);
    if (!instance)
        return text;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString result = instance->normalize(text, status);
    return U_SUCCESS(status) ? result : text;
}

std::string toUtf8(const icu::UnicodeString& text)
{
    std::string result;
    text.toUTF8String(result);
    return result;
}

bool isAscii(std::string_view text)
{
    for (unsigned char byte : text) {
        if (byte >= 0x80)
            return false;
    }
    return true;
}

} // namespace

std::string caseFolded(std::string_view text)
{
    std::string result;
    appendCaseFolded(result, text);
    return result;
}

// Decomposes, folds, then decomposes again, since folding can leave text that is no longer
// normalized. A precomposed U+00C9 becomes E and U+0301, then e and U+0301, the same as its
// two-character spelling. What out already holds stays in front.
void appendCaseFolded(std::string& out, std::string_view text)
{
    if (isAscii(text)) {
        for (char character : text)
            out += character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
        return;
    }
    // Conversion would turn different bad bytes into the same U+FFFD and make distinct names fold
    // alike, so malformed text keeps its bytes, case included.
    if (!isValidUtf8(text)) {
        out += text;
        return;
    }
    icu::UnicodeString unicode = normalized(icu::UnicodeString::fromUTF8(text), UNORM2_DECOMPOSE);
    unicode.foldCase(U_FOLD_CASE_DEFAULT);
    normalized(unicode, UNORM2_DECOMPOSE).toUTF8String(out);
}

bool equalIgnoringCase(std::string_view first, std::string_view second)
{
    if (first == second)
        return true;
    return caseFolded(first) == caseFolded(second);
}

namespace {

// ASCII, the common case for mod and folder names, is mapped without a trip through ICU.
std::string caseMapped(std::string_view text, bool upper)
{
    if (isAscii(text)) {
        std::string result(text);
        char from = upper ? 'a' : 'A';
        for (char& character : result) {
            if (character >= from && character <= from + 25)
                character = static_cast<char>(character - from + (upper ? 'A' : 'a'));
        }
        return result;
    }
    if (!isValidUtf8(text))
        return std::string(text);
    // Composed first, so e followed by U+0301 maps as the single letter U+00E9 and comes out
    // upper-cased as U+00C9.
    icu::UnicodeString unicode = normalized(icu::UnicodeString::fromUTF8(text), UNORM2_COMPOSE);
    if (upper)
        unicode.toUpper(icu::Locale::getRoot());
    else
        unicode.toLower(icu::Locale::getRoot());
    return toUtf8(unicode);
}

} // namespace

std::string lowercased(std::string_view text) { return caseMapped(text, false); }

std::string uppercased(std::string_view text) { return caseMapped(text, true); }

// Negative, zero or positive as first sorts before, with or after second. Zero does not mean equal
// bytes: a and A tie.
int compareLocalizedIgnoringCase(std::string_view first, std::string_view second)
{
    // Made once: building a collator loads locale data, and compare is safe to share.
    static const std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        // The C and POSIX locales map to a collation that ranks every capital before every small letter,
        // which is no order a reader expects; they get the root collation instead.
        icu::Locale locale = icu::Locale::getDefault();
        if (std::string_view(locale.getVariant()) == "POSIX")
            locale = icu::Locale::getRoot();
        std::unique_ptr<icu::Collator> instance(icu::Collator::createInstance(locale, status));
        if (U_FAILURE(status))
            return std::unique_ptr<icu::Collator>();
        // Secondary strength tells accents apart but not letter case; equivalent forms compare equal.
        instance->setStrength(icu::Collator::SECONDARY);
        instance->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
        return instance;
    }();
    if (!collator)
        return caseFolded(first).compare(caseFolded(second));
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result = collator->compareUTF8(icu::StringPiece(first.data(), static_cast<int32_t>(first.size())),
        icu::StringPiece(second.data(), static_cast<int32_t>(second.size())), status);
    if (U_FAILURE(status))
        return first.compare(second);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

std::string utf8FromLatin1(std::string_view bytes)
{
    std::string result;
    result.reserve(bytes.size());
    for (unsigned char byte : bytes) {
        if (byte < 0x80) {
            result.push_back(static_cast<char>(byte));
        } else {
            // Values from 0x80 up take two bytes, the top two bits and then the low six: E9
            // becomes C3 A9.
            result.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            result.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return result;
}

bool isSpaceOrTab(char32_t character)
{
    // Below 0x80 only tab and space count, so ICU is asked just for the rest; U+00A0 passes as a
    // space separator, line breaks do not.
    return character == U'\t' || character == U' '
        || (character >= 0x80 && u_charType(static_cast<UChar32>(character)) == U_SPACE_SEPARATOR);
}

bool isNewline(char32_t character)
{
    return (character >= 0x0A && character <= 0x0D) || character == 0x85 || character == 0x2028 || character == 0x2029;
}

// Needs offset below text.size(), since the byte there is read unchecked. The result counts bytes:
// 2 for CR LF or U+0085, 3 for U+2028 and U+2029, 0 when no break starts there.
size_t lineBreakLength(std::string_view text, size_t offset)
{
    unsigned char byte = static_cast<unsigned char>(text[offset]);
    if (byte == '\r')
        return offset + 1 < text.size() && text[offset + 1] == '\n' ? 2 : 1;
    if (byte >= 0x0A && byte <= 0x0D)
        return 1;
    if (byte == 0xC2 && offset + 1 < text.size() && static_cast<unsigned char>(text[offset + 1]) == 0x85)
        return 2;
    if (byte == 0xE2 && offset + 2 < text.size() && static_cast<unsigned char>(text[offset + 1]) == 0x80) {
        unsigned char last = static_cast<unsigned char>(text[offset + 2]);
        if (last == 0xA8 || last == 0xA9)
            return 3;
    }
    return 0;
}

std::vector<std::string_view> splitAtNewlines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t offset = 0; offset < text.size();) {
        size_t length = lineBreakLength(text, offset);
        if (length == 0) {
            // A single-byte step may land inside a character, which does no harm: continuation
            // bytes are 80 to BF and no break starts with one.
            ++offset;
            continue;
        }
        lines.push_back(text.substr(start, offset - start));
        offset += length;
        start = offset;
    }
    // The piece after the last break counts even when empty, so empty text gives one empty line,
    // and "a\r\n" gives "a" and "".
    lines.push_back(text.substr(start));
    return lines;
}

bool containsNewline(std::string_view text)
{
    for (size_t offset = 0; offset < text.size(); ++offset) {
        if (lineBreakLength(text, offset) != 0)
            return true;
    }
    return false;
}

// Returns a view into text, cut at both ends while trims accepts the character. Malformed bytes
// decode as a negative value and stop the trimming on their side, so they are kept.
std::string_view trimmedWhere(std::string_view text, bool (*trims)(char32_t))
{
    auto data = reinterpret_cast<const uint8_t*>(text.data());
    int32_t length = static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 character;
        U8_NEXT(data, next, length, character);
        if (character < 0 || !trims(static_cast<char32_t>(character)))
            break;
        start = next;
    }
    // The backward walk goes no further than start: "  a " has start 2, and end drops from 4 to 3,
    // leaving "a".
    int32_t end = length;
    while (end > start) {
        int32_t previous = end;
        UChar32 character;
        U8_PREV(data, start, previous, character);
        if (character < 0 || !trims(static_cast<char32_t>(character)))
            break;
        end = previous;
    }
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

std::string_view trimmedSpacesAndTabs(std::string_view text) { return trimmedWhere(text, isSpaceOrTab); }

// Broader than isSpaceOrTab: line breaks count here as well.
bool isUnicodeWhitespace(char32_t character) { return u_isUWhiteSpace(static_cast<UChar32>(character)); }

} // namespace kelvane
