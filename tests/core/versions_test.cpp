/*
 * Pins down how version texts are split, read as integers and ordered. The order cases call older
 * in both directions, so a pair with two false results counts as equal. The remaining tests check
 * the pieces by themselves: which text becomes a number, which stays an identifier and which is
 * dropped.
 */
#include "core/text/versions.h"

#include <gtest/gtest.h>
#include <limits>

namespace kelvane {
namespace {

struct OrderCase {
    std::string a;
    std::string b;
    bool older;
    bool swapped; // older(b, a)
    friend void PrintTo(const OrderCase& item, std::ostream* out)
    {
        *out << '"' << item.a << "\" vs \"" << item.b << '"';
    }
};

class VersionOrder : public ::testing::TestWithParam<OrderCase> { };

TEST_P(VersionOrder, ComparesBothWays)
{
    EXPECT_EQ(older(GetParam().a, GetParam().b), GetParam().older);
    EXPECT_EQ(older(GetParam().b, GetParam().a), GetParam().swapped);
}

// Twenty digits, one more than the largest std::int64_t has. As a core number it counts as 0 and
// so is older than "1"; as a prerelease identifier it stays text and so comes after the number 1.
const std::string twentyNines(20, '9');

INSTANTIATE_TEST_SUITE_P(Versions, VersionOrder,
    ::testing::Values(OrderCase { "1.2", "1.10", true, false }, OrderCase { "1.0", "1.0.0", false, false },
        OrderCase { "1", "1.0.1", true, false }, OrderCase { "", "", false, false },
        OrderCase { "2.0-beta", "2.0-beta", false, false }, OrderCase { "", "0.0.1", true, false },
        OrderCase { "", "0", false, false }, OrderCase { "2.0-beta", "2.0", true, false },
        OrderCase { "2.0-beta.2", "2.0-beta.10", true, false }, OrderCase { "2.0-beta", "2.0-beta.1", true, false },
        OrderCase { "2.0-1", "2.0-alpha", true, false }, OrderCase { "2.0-Beta", "2.0-alpha", true, false },
        OrderCase { "1.0+build.5", "1.0+build.9", false, false },
        OrderCase { "1.0-rc.1+exp", "1.0-rc.1", false, false }, OrderCase { "v1.2", "1.3", true, false },
        OrderCase { "1.0-", "1.0", true, false }, OrderCase { "1.0--1", "1.0-0", true, false },
        OrderCase { twentyNines, "1", true, false },
        OrderCase { "1.0-" + twentyNines, "1.0-1", false, true }, // too big to be a number
        OrderCase { "9223372036854775807", "9223372036854775806", false, true },
        OrderCase { "1.0--9223372036854775808", "1.0--1", true, false },
        OrderCase { "1..2", "1.2", false, false }, // two dots act as one
        OrderCase { "+2", "0", false, false }, // all build metadata: an empty version
        OrderCase { "1.0-+5", "1.0-5", false, true }, // "-+5" is an empty identifier, then build
        OrderCase { " 2", "1", true, false }, // nor spaces
        OrderCase { "1.0-rc..1", "1.0-rc.a.1", true, false }, // empty identifiers are text
        OrderCase { "1.0-01", "1.0-1", false, false }, // equal numbers, different text
        OrderCase { "1.0-a-b", "1.0-a", false, true }, // later hyphens stay in the identifier
        OrderCase { "1.0-\xC3\xA9", "1.0-\xE2\x82\xAC", true, false } // é (U+E9) before € (U+20AC)
        ));

TEST(VersionParts, SplitsCoreAndPrerelease)
{
    // Build metadata is cut off, then the first hyphen splits "1..x.3" from "rc..1-2". The core
    // skips its empty piece and reads "x" as 0, while the prerelease keeps its empty piece.
    auto split = parts("1..x.3-rc..1-2+build-7.8");
    EXPECT_EQ(split.numbers, (std::vector<std::int64_t> { 1, 0, 3 }));
    EXPECT_EQ(split.prerelease, (std::vector<std::string> { "rc", "", "1-2" }));
    EXPECT_EQ(parts("1.0-").prerelease, (std::vector<std::string> { "" }));
    EXPECT_TRUE(parts("").numbers.empty());
    EXPECT_TRUE(parts("").prerelease.empty());
    // The plus sign has to be handled before the hyphen; otherwise "+1" would be left as the core
    // and read as 1.
    EXPECT_TRUE(parts("+1-2").numbers.empty());
}

TEST(VersionInteger, AcceptsOneSignAndDigitsInRange)
{
    EXPECT_EQ(versionInteger("-0"), 0);
    EXPECT_EQ(versionInteger("+17"), 17);
    EXPECT_EQ(versionInteger("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    // The last text is a full-width digit one, which must not pass for an ASCII 1.
    for (const char* text : { "", "+", "-", "1a", "1 ", "0x1", "9223372036854775808", "-9223372036854775809",
             "99999999999999999999", "--1", "１" })
        EXPECT_EQ(versionInteger(text), std::nullopt) << text;
}

} // namespace
} // namespace kelvane
