/*
 * Runs the launcher in its --pick-release mode and compares what it prints with a fixed answer.
 * Two small builders paste together JSON in the shape of GitHub's release list, each table row
 * pairs a feed with a version, and the parameterised test writes the feed to a fresh folder before
 * starting the launcher. An offered release and none both end with status 0, an unreadable feed
 * with FAIL feed and status 1.
 */
#include "run_launcher.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

struct PickReleaseCase {
    std::string name;
    std::optional<std::string> feed; // written to feed.json; nothing leaves no file there
    std::string version;
    std::string out;
    int status = 0;
    friend void PrintTo(const PickReleaseCase& item, std::ostream* out) { *out << item.name; }
};

// The arguments go into the JSON unescaped, so a quote or backslash in them would break the feed.
// assets is a ready comma-separated list, and an empty string gives an empty array.
std::string release(const std::string& tag, const std::string& assets)
{
    return R"({"tag_name":")" + tag + R"(","html_url":"https://github.com/kelvane/launcher/releases/tag/)" + tag
        + R"(","assets":[)" + assets + "]}";
}

// An empty path makes the link end in name; a given path lets the two differ, which is how a row
// shows that the printed name comes from the link.
std::string asset(const std::string& name, const std::string& path = "")
{
    return R"({"name":")" + name + R"(","browser_download_url":"https://github.com/kelvane/launcher/releases/download/)"
        + (path.empty() ? name : path) + R"("})";
}

const std::string bothAssets = asset("Launcher-2.2.0.zip") + "," + asset("Launcher-2.2.0.zip.sig");

class PickReleaseMode : public ::testing::TestWithParam<PickReleaseCase> { };

TEST_P(PickReleaseMode, PrintsTheOfferedRelease)
{
    testing::TemporaryFolder root;
    if (GetParam().feed)
        root.write("feed.json", *GetParam().feed);
    auto result = testing::runLauncher({ "--pick-release", (root / "feed.json").string(), GetParam().version });
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, GetParam().status);
}

// Truncated keeps the opening bracket and 40 characters, so the text stops inside html_url at
// https:/. SameVersion expects none although v3.0.0 follows, so the first entry that is no draft
// decides and later ones are not searched. In NamesAreTheLinksLastComponents %20 comes out as a
// space.
INSTANTIATE_TEST_SUITE_P(Feeds, PickReleaseMode,
    ::testing::Values(PickReleaseCase { "BothAssets", "[" + release("v2.2.0", bothAssets) + "]", "2.1.0",
                          "2.2.0 zip=Launcher-2.2.0.zip sig=Launcher-2.2.0.zip.sig\n" },
        PickReleaseCase { "OnlyTheZip", "[" + release("v2.2.0", asset("Launcher-2.2.0.zip")) + "]", "2.1.0",
            "2.2.0 zip=Launcher-2.2.0.zip sig=-\n" },
        PickReleaseCase { "NoPackage",
            "[" + release("v2.2.0", asset("launcher.zip") + "," + asset("launcher.zip.sig")) + "]", "2.1.0",
            "2.2.0 zip=- sig=-\n" },
        PickReleaseCase { "NamesAreTheLinksLastComponents",
            "[" + release("v2.2.0", asset("Launcher-2.2.0.zip", "v2.2.0/Launcher%202.2.0.zip")) + "]", "2.1.0",
            "2.2.0 zip=Launcher 2.2.0.zip sig=-\n" },
        PickReleaseCase { "DraftSkipped",
            std::string(R"([{"draft":true,"tag_name":"v3.0.0","html_url":"https://github.com/"},)")
                + release("v2.2.0", bothAssets) + "]",
            "2.1.0", "2.2.0 zip=Launcher-2.2.0.zip sig=Launcher-2.2.0.zip.sig\n" },
        PickReleaseCase { "VersionTakenAsTyped", "[" + release("v2.2.0", "") + "]", "v9.9.9", "2.2.0 zip=- sig=-\n" },
        PickReleaseCase {
            "SameVersion", "[" + release("v2.2.0", bothAssets) + "," + release("v3.0.0", "") + "]", "2.2.0", "none\n" },
        PickReleaseCase { "EmptyFeed", "[]", "2.1.0", "none\n" },
        PickReleaseCase { "ApiErrorObject", R"({"message":"API rate limit exceeded"})", "2.1.0", "FAIL feed\n", 1 },
        PickReleaseCase { "ArrayOfNonObjects", R"(["v2.2.0"])", "2.1.0", "FAIL feed\n", 1 },
        PickReleaseCase { "Truncated", "[" + release("v2.2.0", bothAssets).substr(0, 40), "2.1.0", "FAIL feed\n", 1 },
        PickReleaseCase { "NotJson", "\x89PNG\r\n", "2.1.0", "FAIL feed\n", 1 },
        PickReleaseCase { "AMillionLevelsDeep", std::string(1'000'000, '['), "2.1.0", "FAIL feed\n", 1 },
        PickReleaseCase { "NoFile", std::nullopt, "2.1.0", "FAIL feed\n", 1 }),
    [](const auto& info) { return info.param.name; });

// A row can only describe a file or nothing at the path, so the folder case stands alone.
TEST(PickReleaseMode, AFolderIsNoFeed)
{
    testing::TemporaryFolder root;
    auto result = testing::runLauncher({ "--pick-release", root.folder("feed.json").string(), "1.0" });
    EXPECT_EQ(result.out, "FAIL feed\n");
    EXPECT_EQ(result.status, 1);
}

} // namespace
} // namespace kelvane
