/*
 * Checks the seal that writeSeal stores inside a bundle: an XML property list giving each file's
 * SHA-256 digest and each link's target. The parameterised test seals a small bundle, alters one
 * thing and asks sealIsIntact whether it noticed. The other tests cover what writeSeal refuses,
 * what it records, and which texts parseSeal accepts, since a seal read from disk may hold
 * anything.
 */
#include "core/files/files.h"
#include "core/update/bundle_seal.h"
#include "temporary_folder.h"

#include <functional>
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <sys/stat.h>

namespace kelvane {
namespace {

namespace fs = std::filesystem;

// A small bundle with the kinds of things a real one holds: nested folders, an executable, a link.
fs::path makeBundle(const testing::TemporaryFolder& folder)
{
    auto bundle = folder / "L.app";
    folder.write("L.app/Contents/Info.plist", "<plist/>");
    folder.write("L.app/Contents/Linux/Launcher", "binary");
    folder.write("L.app/Contents/Resources/Kelvane-x64/KV1Setup", "setup");
    // The name needs escaping in XML and holds a two-byte UTF-8 character, so it has to survive
    // both writing and parsing.
    folder.write("L.app/Contents/Resources/name with spaces & <marks> \xc3\xa9", "odd name");
    fs::create_symlink("Linux/Launcher", bundle / "Contents/alias");
    return bundle;
}

struct Alteration {
    const char* title;
    // Receives the Contents folder, not the bundle, so the paths in the cases match the names in
    // the seal.
    std::function<void(const fs::path& contents)> change;
    bool stillIntact;
};

class SealAfterSealing : public ::testing::TestWithParam<Alteration> { };

TEST_P(SealAfterSealing, NoticesEveryChange)
{
    testing::TemporaryFolder folder;
    auto bundle = makeBundle(folder);
    ASSERT_EQ(writeSeal(bundle), std::nullopt);
    // Without this check, a seal that was wrong from the start would satisfy the cases that expect
    // false.
    ASSERT_TRUE(sealIsIntact(bundle));
    GetParam().change(bundle / "Contents");
    EXPECT_EQ(sealIsIntact(bundle), GetParam().stillIntact);
}

void write(const fs::path& file, std::string_view text)
{
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before the seal is checked. It makes no folders: the parent has to exist.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// An added empty folder goes unnoticed because the seal lists files and links, not folders.
// ByteChanged keeps the length at six bytes, so comparing sizes would miss it. SealEmptied leaves
// a well-formed seal with no entries against a bundle that has five.
INSTANTIATE_TEST_SUITE_P(Cases, SealAfterSealing,
    ::testing::Values(Alteration { "Nothing", [](auto) {}, true },
        Alteration { "EmptyFolderAdded", [](auto c) { fs::create_directory(c / "Resources/empty"); }, true },
        Alteration { "ByteChanged", [](auto c) { write(c / "Linux/Launcher", "binarY"); }, false },
        Alteration { "FileEmptied", [](auto c) { write(c / "Resources/Kelvane-x64/KV1Setup", ""); }, false },
        Alteration { "FileAdded", [](auto c) { write(c / "Resources/extra", ""); }, false },
        Alteration { "FileAddedBesideTheSeal", [](auto c) { write(c / "_CodeSignature/other", ""); }, false },
        Alteration { "FileRemoved", [](auto c) { fs::remove(c / "Info.plist"); }, false },
        Alteration { "FileRenamed", [](auto c) { fs::rename(c / "Info.plist", c / "info.plist"); }, false },
        Alteration { "LinkRetargeted",
            [](auto c) {
                fs::remove(c / "alias");
                fs::create_symlink("Resources/Kelvane-x64/KV1Setup", c / "alias");
            },
            false },
        Alteration { "LinkReplacedByItsTarget",
            [](auto c) {
                fs::remove(c / "alias");
                // Reading through the name gives the same bytes as before; what differs is that a
                // file stands where a link was recorded.
                fs::copy_file(c / "Linux/Launcher", c / "alias");
            },
            false },
        Alteration { "FileReplacedByLink",
            [](auto c) {
                fs::remove(c / "Info.plist");
                fs::create_symlink("Linux/Launcher", c / "Info.plist");
            },
            false },
        Alteration { "FifoAdded", [](auto c) { ::mkfifo((c / "pipe").c_str(), 0644); }, false },
        Alteration { "SealRemoved", [](auto c) { fs::remove(c / sealPath); }, false },
        Alteration { "SealGarbage", [](auto c) { write(c / sealPath, "garbage"); }, false },
        Alteration { "SealEmptied", [](auto c) { write(c / sealPath, sealText({})); }, false },
        Alteration { "ContentsMadeALink",
            [](auto c) {
                // Paths below Contents still lead to the same bytes after this, so just the check
                // of Contents itself can tell the difference.
                fs::rename(c, c.parent_path() / "Real");
                fs::create_symlink("Real", c);
            },
            false }),
    [](const auto& info) { return info.param.title; });

TEST(BundleSeal, RefusesWhatItCannotRecord)
{
    testing::TemporaryFolder folder;
    auto bundle = makeBundle(folder);
    ::mkfifo((bundle / "Contents/pipe").c_str(), 0644);
    EXPECT_NE(writeSeal(bundle), std::nullopt);
    // Each obstacle is removed before the next is added, so that every refusal has one cause.
    fs::remove(bundle / "Contents/pipe");
    folder.write("L.app/Contents/bad \xff name", "");
    EXPECT_NE(writeSeal(bundle), std::nullopt);
    fs::remove(bundle / "Contents/bad \xff name");
    // A tab is valid in both UTF-8 and XML, yet a name holding one is refused too.
    folder.write("L.app/Contents/tab\tname", "");
    EXPECT_NE(writeSeal(bundle), std::nullopt);
    EXPECT_FALSE(fs::exists(bundle / "Contents" / sealPath));
    EXPECT_NE(writeSeal(folder / "missing.app"), std::nullopt);
}

TEST(BundleSeal, RecordsDigestsAndTargets)
{
    testing::TemporaryFolder folder;
    auto bundle = makeBundle(folder);
    ASSERT_EQ(writeSeal(bundle), std::nullopt);
    auto seal = parseSeal(readFile(bundle / "Contents" / sealPath).value());
    ASSERT_TRUE(seal);
    // Four files and one link; the folders and the seal itself are not counted.
    EXPECT_EQ(seal->size(), 5u);
    EXPECT_EQ(seal->at("alias"), (SealEntry { SealEntry::Kind::Link, "Linux/Launcher" }));
    // SHA-256 of "binary", as sha256sum gives it.
    std::string hex;
    // Takes the high half of the byte first, so 0x9a gives "9a". The unsigned type keeps bytes
    // from 0x80 up from becoming negative indexes.
    for (unsigned char byte : seal->at("Linux/Launcher").value)
        hex += "0123456789abcdef"[byte >> 4], hex += "0123456789abcdef"[byte & 15];
    EXPECT_EQ(hex, "9a3a45d01531a20e89ac6ae10b0b0beb0492acd7216a368aa062d1a5fecaf9cd");
    EXPECT_TRUE(seal->contains("Resources/name with spaces & <marks> \xc3\xa9"));
    // The seal file is already on disk here, so equality also shows that a fresh scan leaves it
    // out.
    EXPECT_EQ(currentSeal(bundle), seal);
}

std::string sealWith(std::string_view entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>files2</key><dict>"
        + std::string(entries) + "</dict></dict></plist>";
}

const std::string digest = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="; // 32 bytes

TEST(BundleSeal, ReadsOnlyWellFormedSeals)
{
    // An empty files2 dictionary is a valid seal without entries; a plist lacking files2, among
    // the bad ones below, is not a seal at all.
    EXPECT_EQ(parseSeal(sealWith("")), Seal {});
    EXPECT_EQ(parseSeal(sealWith(
                  "<key>a</key><dict><key>hash2</key><data>" + digest + "</data><key>optional</key><true/></dict>")),
        (Seal { { "a", { SealEntry::Kind::File, std::string(32, '\0') } } }));
    // Among these, AAAA decodes to three bytes where a digest needs 32, one digest is a string
    // instead of data, and the last entry claims to be both file and link.
    for (std::string bad : {
             std::string(""),
             std::string("garbage"),
             std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>"),
             std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>files</key><dict/></dict></plist>"),
             sealWith("<key>a</key><string>x</string>"),
             sealWith("<key>a</key><dict/>"),
             sealWith("<key>a</key><dict><key>hash2</key><data>AAAA</data></dict>"),
             sealWith("<key>a</key><dict><key>hash2</key><string>" + digest + "</string></dict>"),
             sealWith("<key>a</key><dict><key>symlink</key><integer>1</integer></dict>"),
             sealWith("<key>a</key><dict><key>hash2</key><data>" + digest
                 + "</data><key>symlink</key><string>b</string></dict>"),
         })
        EXPECT_EQ(parseSeal(bad), std::nullopt) << bad;
    std::string opened, closed;
    // Opening and closing tags balance, so this is well-formed XML about 2.5 million characters
    // long. A reader that recursed once per level could run out of stack instead of returning
    // nothing.
    for (int level = 0; level < 100000; ++level) {
        opened += "<key>a</key><dict>";
        closed += "</dict>";
    }
    EXPECT_EQ(parseSeal(sealWith(opened + closed)), std::nullopt) << "an entry nested far too deep";
}

// The seal is XML only: libplist's binary reader accepts keys it cannot later hand out without aborting.
TEST(BundleSeal, RefusesBinarySeals)
{
    Seal seal { { "x/y", { SealEntry::Kind::Link, "../z" } } };
    plist_t root = nullptr;
    std::string xml = sealText(seal);
    // Shows that the content is acceptable as XML, so the refusal of the same tree below is due to
    // the binary format.
    EXPECT_EQ(parseSeal(xml), seal);
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    EXPECT_EQ(parseSeal(std::string(bytes, length)), std::nullopt);
    free(bytes);
    plist_free(root);
    // The explicit 63 counts the zero byte inside the key; without it the string would end after
    // "<key>a" and the case would test cut-off XML instead.
    EXPECT_EQ(parseSeal(sealWith(std::string("<key>a\0b</key><dict><key>symlink</key><string>b</string></dict>", 63))),
        std::nullopt);
}

} // namespace
} // namespace kelvane
