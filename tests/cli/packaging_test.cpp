#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace {

// Software centres show the release history from the metadata, so its newest entry is the version
// being built, in the format it requires.
TEST(Metainfo, NewestReleaseIsTheBuiltVersion)
{
    std::ifstream in(KELVANE_SOURCE_PATH "/packaging/org.kelvane.launcher.metainfo.xml");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::smatch release;
    ASSERT_TRUE(
        std::regex_search(text, release, std::regex(R"re(<release version="([^"]+)" date="\d{4}-\d\d-\d\d")re")));
    EXPECT_EQ(release[1].str(), KELVANE_PROJECT_VERSION);
}

} // namespace
