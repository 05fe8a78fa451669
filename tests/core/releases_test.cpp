/*
 * Checks how a JSON release feed becomes at most one offered update. decodeFeed turns the bytes
 * into a feed or refuses them whole, and pick goes through the entries in order: unusable ones are
 * passed over, and the first one left decides, whether it is newer than the current version or
 * not. The helpers build feeds and expected releases from the same example addresses. Further
 * tests cover the URL functions and the choice of the feed's address from the environment.
 */
#include "core/update/releases.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace kelvane {
namespace {

// A release object in the feed's JSON; extra holds further fields, written as JSON.
std::string release(const std::string& tag, const std::string& extra = "")
{
    // The comma is written only when extra has text, since a trailing comma is among the inputs
    // decodeFeed must refuse.
    return R"({"tag_name":")" + tag + R"(","html_url":"https://example.org/releases/)" + tag + R"(")"
        + (extra.empty() ? "" : "," + extra) + "}";
}

std::string asset(const std::string& name)
{
    // The name also ends the download link, and offered() relies on this to build the links it
    // expects.
    return R"({"name":")" + name + R"(","browser_download_url":"https://example.org/download/)" + name + R"("})";
}

const std::string packageAssets
    = R"("assets":[)" + asset("Launcher-2.2.0.zip") + "," + asset("Launcher-2.2.0.zip.sig") + "]";

// Version and tag are passed separately because the version lacks the leading v while the page
// keeps the tag as written. A name left out means that no link is expected.
Release offered(const std::string& version, const std::string& tag, std::optional<std::string> zip = std::nullopt,
    std::optional<std::string> sig = std::nullopt)
{
    auto download = [](const std::optional<std::string>& name) {
        return name ? std::optional("https://example.org/download/" + *name) : std::nullopt;
    };
    // Notes keep their default here, and the test that expects some sets the field afterwards.
    return { version, "https://example.org/releases/" + tag, download(zip), download(sig) };
}

struct PickCase {
    std::string name;
    std::string feed;
    std::string current;
    std::optional<Release> result;
    // GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw
    // bytes of the struct.
    friend void PrintTo(const PickCase& item, std::ostream* out) { *out << item.name; }
};

class PickCases : public ::testing::TestWithParam<PickCase> { };

TEST_P(PickCases, OffersTheDecidingRelease)
{
    auto feed = decodeFeed(GetParam().feed);
    // Has to be fatal, because the next step dereferences the feed. Even a feed that offers
    // nothing must decode.
    ASSERT_TRUE(feed);
    auto result = pick(*feed, GetParam().current);
    EXPECT_EQ(result.has_value(), GetParam().result.has_value());
    // Fields are compared one by one, so that a failure names the one that differs. The guard
    // keeps an empty result on either side from being dereferenced.
    if (result && GetParam().result) {
        EXPECT_EQ(result->version, GetParam().result->version);
        EXPECT_EQ(result->page, GetParam().result->page);
        EXPECT_EQ(result->zip, GetParam().result->zip);
        EXPECT_EQ(result->sig, GetParam().result->sig);
    }
}

// An equal or older version ends the search: for 2.1.0, a v2.1.0 in front of v9.0.0 offers
// nothing. Only a lower-case v is stripped, so V2.2.0 has 0 as its first field, is older than
// 2.1.0 and hides the v2.2.0 behind it. A field of twenty nines exceeds 64 bits and counts as 0
// too, in the tag as in the current version. The signature must carry the name of the chosen zip:
// Launcher-arm.zip gets none, although one for Launcher-x64.zip is there.
INSTANTIATE_TEST_SUITE_P(Feeds, PickCases,
    ::testing::Values(PickCase { "DraftSkipped",
                          "[" + release("v3.0.0", R"("draft":true)") + "," + release("v2.2.0", packageAssets) + "]",
                          "2.1.0", offered("2.2.0", "v2.2.0", "Launcher-2.2.0.zip", "Launcher-2.2.0.zip.sig") },
        PickCase { "SameVersionDecidesNothing", "[" + release("v2.1.0") + "," + release("v9.0.0") + "]", "2.1.0",
            std::nullopt },
        PickCase { "OlderVersionDecidesNothing", "[" + release("v2.0.0") + "," + release("v9.0.0") + "]", "2.1.0",
            std::nullopt },
        PickCase { "PrereleaseSkippedForAPlainRelease",
            "[" + release("v2.2.0-beta.1", R"("prerelease":true)") + "," + release("v2.1.5") + "]", "2.1.0",
            offered("2.1.5", "v2.1.5") },
        PickCase { "PrereleaseConsideredFromAPrerelease",
            "[" + release("v2.2.0-beta.1", R"("prerelease":true)") + "," + release("v2.1.5") + "]", "2.1.0-beta.1",
            offered("2.2.0-beta.1", "v2.2.0-beta.1") },
        PickCase { "SeveralLeadingVsGo", "[" + release("vv2.2.0") + "]", "2.1.0", offered("2.2.0", "vv2.2.0") },
        PickCase { "UpperCaseVStaysAndCountsAsZero", "[" + release("V2.2.0") + "," + release("v2.2.0") + "]", "2.1.0",
            std::nullopt },
        PickCase { "WithoutAValidPageTheNextDecides",
            R"([{"tag_name":"v3.0.0"},{"tag_name":"v3.0.0","html_url":"not a url"},{"tag_name":"v3.0.0","html_url":""},)"
                + release("v2.2.0") + "]",
            "2.1.0", offered("2.2.0", "v2.2.0") },
        PickCase { "OnlyTheZip", "[" + release("v2.2.0", R"("assets":[)" + asset("Launcher-2.2.0.zip") + "]") + "]",
            "2.1.0", offered("2.2.0", "v2.2.0", "Launcher-2.2.0.zip") },
        PickCase { "LowerCaseLauncherIsNoPackage",
            "[" + release("v2.2.0", R"("assets":[)" + asset("launcher.zip") + "," + asset("launcher.zip.sig") + "]")
                + "]",
            "2.1.0", offered("2.2.0", "v2.2.0") },
        PickCase { "FirstOfTwoPackagesWithItsOwnSignature",
            "["
                + release("v2.2.0",
                    R"("assets":[)" + asset("Notes.txt") + "," + asset("Launcher-arm.zip") + ","
                        + asset("Launcher-x64.zip") + "," + asset("Launcher-x64.zip.sig") + "]")
                + "]",
            "2.1.0", offered("2.2.0", "v2.2.0", "Launcher-arm.zip") },
        PickCase { "EmptyFeed", "[]", "2.1.0", std::nullopt },
        PickCase { "WrongTypesCountAsAbsent",
            "[" + release("v3.0.0", R"("draft":"true","prerelease":1,"assets":{"name":"Launcher.zip"})") + "]", "2.1.0",
            offered("3.0.0", "v3.0.0") },
        PickCase { "TagThatIsNoStringSkipped",
            R"([{"tag_name":3,"html_url":"https://example.org/"},)" + release("v2.2.0") + "]", "2.1.0",
            offered("2.2.0", "v2.2.0") },
        PickCase { "AssetsWithANonObjectAreNoAssets",
            "[" + release("v2.2.0", R"("assets":[)" + asset("Launcher-2.2.0.zip") + ",7]") + "]", "2.1.0",
            offered("2.2.0", "v2.2.0") },
        PickCase { "BadDownloadLinkIsAbsent",
            "["
                + release("v2.2.0",
                    R"("assets":[{"name":"Launcher.zip","browser_download_url":"a b"},)" + asset("Launcher.zip.sig")
                        + "]")
                + "]",
            "2.1.0", offered("2.2.0", "v2.2.0", std::nullopt, "Launcher.zip.sig") },
        // Without a package name both lookups look for an asset without a name.
        PickCase { "NamelessAssetWithoutPackage",
            "[" + release("v2.2.0", R"("assets":[{"name":5,"browser_download_url":"https://example.org/download/x"}])")
                + "]",
            "2.1.0", offered("2.2.0", "v2.2.0", "x", "x") },
        PickCase { "TwentyDigitFields", "[" + release("v99999999999999999999", R"("draft":12345678901234567890)") + "]",
            "1.0", std::nullopt },
        PickCase {
            "TwentyDigitCurrent", "[" + release("v0.0.1") + "]", "99999999999999999999", offered("0.0.1", "v0.0.1") }),
    [](const auto& info) { return info.param.name; });

TEST(DecodeFeed, OnlyAnArrayOfObjectsIsAFeed)
{
    // One element that is no object spoils the whole feed, whereas a field of the wrong type
    // inside a release only counts as absent. Invalid UTF-8, comments and text after the array are
    // refused as well.
    for (std::string bytes : { R"({"message":"Not Found"})", "[1]", "[{}, []]", "[{}", "", "null", "\"x\"", "[{}] x",
             "[{\"a\":\"\xFF\"}]", "[{\"a\":1,}]", "// c\n[]" })
        EXPECT_EQ(decodeFeed(bytes), std::nullopt) << bytes;
    // An empty array is a feed without releases, which differs from no feed at all.
    EXPECT_EQ(decodeFeed(" [ ] "), ReleaseFeed {});
    // A UTF-8 byte order mark in front is accepted, and an object without fields still counts as
    // an entry.
    EXPECT_EQ(decodeFeed("\xEF\xBB\xBF[{}]")->size(), 1u);
}

TEST(DecodeFeed, DeepNestingIsRefusedWithoutCrashing)
{
    // Two megabytes hold a million levels. A parser that recursed for each level without a limit
    // would exhaust the stack and take the whole test program down.
    std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
    EXPECT_EQ(decodeFeed(deep), std::nullopt);
    // The same depth through objects, left unclosed, so both kinds of nesting are covered.
    std::string objects;
    for (int level = 0; level < 1'000'000; ++level)
        objects += "{\"a\":";
    EXPECT_EQ(decodeFeed("[" + objects), std::nullopt);
    // A real release nests a few levels.
    EXPECT_TRUE(decodeFeed(R"([{"assets":[{"uploader":{"plan":{"x":[[1]]}}}]}])"));
}

TEST(DecodeFeed, FiftyMegabytesOfReleaseNotes)
{
    // The letter n needs no escape, so the body decodes to exactly 52428800 bytes. Its size must
    // not make the feed fail.
    std::string feed = "[" + release("v2.2.0", R"("body":")" + std::string(50 * 1024 * 1024, 'n') + "\"") + "]";
    auto decoded = decodeFeed(feed);
    ASSERT_TRUE(decoded);
    Release expected = offered("2.2.0", "v2.2.0");
    // The notes are cut to the limit while the rest of the release stays as it is, which the
    // comparison of whole releases confirms.
    expected.notes = std::string(maximumNotesBytes, 'n');
    EXPECT_EQ(pick(*decoded, "2.1.0"), expected);
}

TEST(Pick, KeepsTheNotesUpToTheLimitInWholeCharacters)
{
    const std::string euro = "\u20ac"; // three bytes in UTF-8
    // The limit falls inside the euro sign, one byte past the ASCII before it.
    const std::string cut(maximumNotesBytes - 1, 'a');
    // In the fifth case one byte is left for a sign of three, so the sign is dropped whole and cut
    // remains. In the last case the letters and the sign fill the limit exactly and just the b is
    // lost. A body that is absent, null or a number gives empty notes.
    struct Case {
        std::string body;
        std::string notes;
    } cases[] = {
        { "", "" },
        { R"("body":null)", "" },
        { R"("body":42)", "" },
        { R"("body":"# New\n\n- *fast*")", "# New\n\n- *fast*" },
        { R"("body":")" + cut + euro + R"(")", cut },
        { R"("body":")" + std::string(maximumNotesBytes - 3, 'a') + euro + R"(b")",
            std::string(maximumNotesBytes - 3, 'a') + "\xe2\x82\xac" },
    };
    for (const Case& item : cases) {
        auto feed = decodeFeed("[" + release("v2.2.0", item.body) + "]");
        ASSERT_TRUE(feed);
        auto picked = pick(*feed, "2.1.0");
        ASSERT_TRUE(picked);
        // The message shows at most 40 bytes, since some bodies are as long as the limit.
        EXPECT_EQ(picked->notes, item.notes) << item.body.substr(0, 40);
    }
}

TEST(IsURL, MeansAnRfc3986Reference)
{
    // References may be relative, so a match promises neither a scheme nor a host. releases() asks
    // for more and refuses feed.json below.
    for (const char* text : { "https://example.org/a?b=c#d", "relative/path.zip", "/absolute", "mailto:x@y", "%41" })
        EXPECT_TRUE(isURL(text)) << text;
    // Spaces, line breaks and bytes outside ASCII must be percent-encoded, a percent sign needs
    // two hex digits, and a bracket opened in the host must be closed.
    for (const char* text : { "", " ", "a b", "https://example.org/a b", "http://[::1", "\xC3\xA9", "%4", "a\nb" })
        EXPECT_FALSE(isURL(text)) << text;
    // The length is given because a view of the bare literal would end at the zero byte and see
    // only the valid a.
    EXPECT_FALSE(isURL(std::string_view("a\0b", 3)));
}

TEST(LastPathComponent, IsDecodedWhenPrintable)
{
    EXPECT_EQ(lastPathComponent("https://example.org/download/Launcher-2.2.0.zip"), "Launcher-2.2.0.zip");
    EXPECT_EQ(lastPathComponent("https://example.org/download/Launcher%202.zip?x=1"), "Launcher 2.zip");
    // A slash at the end is ignored, so the component before it counts. Without a path the result
    // is empty.
    EXPECT_EQ(lastPathComponent("https://example.org/download/"), "download");
    EXPECT_EQ(lastPathComponent("https://example.org"), "");
    // If the decoded text would hold a line break, as here, or invalid UTF-8, as with %FF, the
    // component stays encoded as it was.
    EXPECT_EQ(lastPathComponent("https://example.org/a%0Ab"), "a%0Ab");
    EXPECT_EQ(lastPathComponent("https://example.org/a%FFb"), "a%FFb");
    EXPECT_EQ(lastPathComponent("https://example.org/%C3%A9"), "\xC3\xA9");
}

TEST(Releases, FromTheEnvironmentOrTheProjectsFeed)
{
    const char* saved = std::getenv("KELVANE_RELEASES_URL");
    // Copied into a string, because the pointer from getenv may no longer be valid once the
    // variable is changed.
    std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::unsetenv("KELVANE_RELEASES_URL");
    EXPECT_EQ(releases(), "https://api.github.com/repos/kelvane/launcher/releases?per_page=30");
    ::setenv("KELVANE_RELEASES_URL", "http://127.0.0.1:8080/feed.json", 1);
    EXPECT_EQ(releases(), "http://127.0.0.1:8080/feed.json");
    ::setenv("KELVANE_RELEASES_URL", "file:///tmp/feed.json", 1);
    EXPECT_EQ(releases(), "file:///tmp/feed.json");
    // A variable that is set but unusable gives no address instead of falling back to the default
    // one, and this includes an empty value.
    for (const char* bad : { "", "feed.json", "http://x/a b" }) {
        ::setenv("KELVANE_RELEASES_URL", bad, 1);
        EXPECT_EQ(releases(), std::nullopt) << bad;
    }
    // An absent variable must be unset again: an empty one would mean something else to
    // releases().
    if (previous)
        ::setenv("KELVANE_RELEASES_URL", previous->c_str(), 1);
    else
        ::unsetenv("KELVANE_RELEASES_URL");
}

} // namespace
} // namespace kelvane
