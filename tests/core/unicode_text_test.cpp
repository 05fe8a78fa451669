/*
 * Checks comparing, case mapping, trimming and Latin-1 conversion of Unicode text. Bytes that are
 * not UTF-8 are kept as they are instead of being replaced or refused.
 */
#include "core/text/unicode_text.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(UnicodeText, CaseFoldingMatchesEquivalentSpellings)
{
    // One composed letter against a letter with a combining accent: folding alone would not match
    // them, they also have to be brought to one form.
    EXPECT_TRUE(equalIgnoringCase("Caf\u00E9", "CAFE\u0301"));
    EXPECT_TRUE(equalIgnoringCase("Stra\u00DFe", "STRASSE"));
    EXPECT_TRUE(equalIgnoringCase("\u039C\u0391\u03A3", "\u03BC\u03B1\u03C2")); // final sigma
    EXPECT_FALSE(equalIgnoringCase("Cafe", "Caf\u00E9"));
    EXPECT_FALSE(equalIgnoringCase("\xFF", "\xFE")) << "bytes that are not UTF-8 only equal themselves";
    EXPECT_TRUE(equalIgnoringCase("\xFF", "\xFF"));
}

TEST(UnicodeText, FullCaseMappingsOfComposedText)
{
    EXPECT_EQ(uppercased("stra\u00DFe"), "STRASSE");
    EXPECT_EQ(lowercased("CAFE\u0301"), "caf\u00E9");
    EXPECT_EQ(lowercased("\u0130"), "i\u0307");
    EXPECT_EQ(lowercased("A\xFF"), "A\xFF");
}

TEST(UnicodeText, TrimsSpaceSeparatorsAndTabsOnly)
{
    EXPECT_EQ(trimmedSpacesAndTabs("\t\u00A0\u2003 a b\u3000\u202F"), "a b");
    // U+200B has no width but is not a space separator, and a line feed is neither space nor tab,
    // so both stay.
    EXPECT_EQ(trimmedSpacesAndTabs("\u200Ba\n"), "\u200Ba\n");
    EXPECT_EQ(trimmedSpacesAndTabs(" \xA0"), "\xA0") << "a cut sequence is not a space";
}

// Each Latin-1 byte is the code point of the same number, so \xE9 becomes U+00E9, two bytes in
// UTF-8.
TEST(UnicodeText, LatinOneBecomesUtf8) { EXPECT_EQ(utf8FromLatin1("M\xE9los\xFF"), "M\u00E9los\u00FF"); }

} // namespace
} // namespace kelvane
