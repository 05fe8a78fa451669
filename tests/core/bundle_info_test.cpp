/*
 * Checks how readBundleInfo turns an Info.plist into a version and an optional update key, and how
 * headerTitle builds its text from the same kind of file. The table-driven cases write their plist
 * into a fresh temporary folder and read it back, so missing and broken files take the same path
 * as good ones. One test reads the bundle the build produced instead, and the last one covers the
 * UTF-8 check by itself.
 */
#include "core/text/text.h"
#include "core/update/bundle_info.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

namespace kelvane {
namespace {

// Entries go in unescaped, so a case can supply wrongly typed or broken markup; it brings its own
// key tags.
std::string xmlPlist(std::string_view entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + std::string(entries)
        + "</dict>\n</plist>\n";
}

const std::string key32 = std::string(32, '\x07');
// 32 bytes are ten groups of three and two left over, so this is 44 characters, the last one '='.
// It has to stay below key32, since these globals are initialised from top to bottom.
const std::string key32Text = encodeBase64(key32);

struct InfoCase {
    const char* title;
    std::optional<std::string> file; // nothing: no Info.plist at all
    std::string version;
    std::optional<std::string> updateKey;
    friend void PrintTo(const InfoCase& item, std::ostream* out) { *out << item.title; }
};

class BundleInfoReading : public ::testing::TestWithParam<InfoCase> { };

TEST_P(BundleInfoReading, GivesTheValuesOrTheDefaults)
{
    const InfoCase& item = GetParam();
    kelvane::testing::TemporaryFolder folder;
    if (item.file)
        folder.write("Info.plist", *item.file);
    BundleInfo info = readBundleInfo(folder / "Info.plist");
    EXPECT_EQ(info.version, item.version);
    EXPECT_EQ(info.updateKey, item.updateKey);
}

// Titles become part of the test names, so they have to be unique and free of spaces.
// KeyWithoutPadding takes 43 of the 44 characters and so loses just the '='; ShortKeyStillDecoded
// turns AAAA into three zero bytes.
INSTANTIATE_TEST_SUITE_P(Cases, BundleInfoReading,
    ::testing::Values(
        InfoCase { "Both",
            xmlPlist("<key>KelvaneVersion</key><string>1.4.2</string>\n<key>KelvaneUpdateKey</key><string>" + key32Text
                + "</string>\n"),
            "1.4.2", key32 },
        InfoCase { "Missing", std::nullopt, "0", std::nullopt }, InfoCase { "Empty", "", "0", std::nullopt },
        InfoCase { "Garbage", "not a property list", "0", std::nullopt },
        InfoCase { "NotUtf8", xmlPlist("<key>KelvaneVersion</key><string>1.\xff</string>\n"), "0", std::nullopt },
        InfoCase {
            "VersionNotAString", xmlPlist("<key>KelvaneVersion</key><integer>3</integer>\n"), "0", std::nullopt },
        InfoCase { "NotADictionary",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>1</string></array></plist>", "0",
            std::nullopt },
        InfoCase { "KeyWithLineBreak",
            xmlPlist("<key>KelvaneUpdateKey</key><string>" + key32Text.substr(0, 20) + "\n" + key32Text.substr(20)
                + "</string>\n"),
            "0", std::nullopt },
        InfoCase { "KeyWithoutPadding",
            xmlPlist("<key>KelvaneUpdateKey</key><string>" + key32Text.substr(0, 43) + "</string>\n"), "0",
            std::nullopt },
        InfoCase {
            "KeyUrlAlphabet", xmlPlist("<key>KelvaneUpdateKey</key><string>-_-_</string>\n"), "0", std::nullopt },
        InfoCase { "KeyNotAString", xmlPlist("<key>KelvaneUpdateKey</key><data>" + key32Text + "</data>\n"), "0",
            std::nullopt },
        // The key's length is for the update check to judge, not the reader.
        InfoCase { "ShortKeyStillDecoded", xmlPlist("<key>KelvaneUpdateKey</key><string>AAAA</string>\n"), "0",
            std::string(3, '\0') }),
    [](const auto& info) { return info.param.title; });

TEST(BundleInfoReading, ReadsBinaryPropertyLists)
{
    plist_t root = plist_new_dict();
    // The dictionary takes ownership of the string node, so plist_free(root) releases both.
    plist_dict_set_item(root, "KelvaneVersion", plist_new_string("2.0"));
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    kelvane::testing::TemporaryFolder folder;
    // The length is passed along because a binary plist can hold zero bytes, at which a plain C
    // string would end.
    folder.write("Info.plist", std::string(bytes, length));
    free(bytes);
    plist_free(root);
    EXPECT_EQ(readBundleInfo(folder / "Info.plist").version, "2.0");
}

TEST(BundleInfoReading, TheBuiltBundleCarriesTheProjectVersionAndTheConfiguredKey)
{
    BundleInfo info = readBundleInfo(KELVANE_BUNDLE_PATH "/Contents/Info.plist");
    EXPECT_EQ(info.version, KELVANE_PROJECT_VERSION);
    std::string configured = KELVANE_CONFIGURED_UPDATE_KEY;
    // Configured without a key, the bundle has to report none rather than an empty one.
    EXPECT_EQ(info.updateKey, configured.empty() ? std::nullopt : decodeBase64(configured));
}

TEST(HeaderTitle, IsKelvaneAndTheVersionStringWhenThereIsOne)
{
    struct Case {
        std::optional<std::string> file;
        std::string text;
    };
    // An empty version string still counts as one and leaves the space after the name. A missing
    // or non-string version gives the bare name, not the "0" that readBundleInfo falls back to.
    for (const Case& item : {
             Case { xmlPlist("<key>KelvaneVersion</key><string>2.1.0</string>\n"), "Kelvane 2.1.0" },
             Case { xmlPlist("<key>KelvaneVersion</key><string></string>\n"), "Kelvane " },
             Case { xmlPlist("<key>KelvaneVersion</key><integer>3</integer>\n"), "Kelvane" },
             Case { xmlPlist("<key>CFBundleName</key><string>Kelvane Launcher</string>\n"), "Kelvane" },
             Case { "not a property list", "Kelvane" },
             Case { std::nullopt, "Kelvane" },
         }) {
        kelvane::testing::TemporaryFolder folder;
        if (item.file)
            folder.write("Info.plist", *item.file);
        EXPECT_EQ(headerTitle(folder / "Info.plist"), item.text) << item.file.value_or("(no file)");
    }
}

TEST(Utf8, IsCheckedStrictly)
{
    EXPECT_TRUE(isValidUtf8("plain \xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae"));
    // In order: '/' overlong in two and in three bytes, the surrogate U+D800, U+110000 just past
    // the last code point, a sequence cut short, a lone continuation byte, a five-byte form, and a
    // byte UTF-8 does not use.
    for (std::string_view bad : { "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82", "\x80",
             "\xf8\x88\x80\x80\x80", "\xff" })
        EXPECT_FALSE(isValidUtf8(bad)) << ::testing::PrintToString(std::string(bad));
}

} // namespace
} // namespace kelvane
