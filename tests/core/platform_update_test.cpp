/*
 * Checks the two steps of an update that touch the disk: unpacking a package and swapping the new
 * bundle into place. The unpacking tests write a zip from ZipEntry values, unpack it into an empty
 * folder and look at the result and at what landed on disk. They cover the size limit, names that
 * meet on one path and links that lead out. The replacement tests then call replaceBundle within
 * one file system and across two.
 */
#include "core/files/files.h"
#include "core/update/platform_update.h"
#include "core/update/update_verification.h"
#include "temporary_folder.h"
#include "test_package.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kelvane {
namespace {

namespace fs = std::filesystem;
using testing::ZipEntry;

// 1,048,576 bytes, small enough to write real content past the limit in a test.
constexpr std::uint64_t limit = 1 << 20;

// Unpacks the entries into a fresh folder of the fixture's.
class Unpacking : public ::testing::Test {
protected:
    bool unpack(const std::vector<ZipEntry>& entries, std::uint64_t maximumBytes = limit)
    {
        // The zip lies in a folder of its own, so that m_folder holds nothing but what was
        // unpacked.
        auto zip = m_files / "package.zip";
        testing::writeZip(zip, entries);
        return platform::unpackPackage(zip, m_folder.path(), maximumBytes);
    }

    // is_regular_file and file_size follow links, so a link to a file would add its target's size.
    // The tests that use this total unpack no links.
    std::uint64_t bytesOnDisk() const
    {
        std::uint64_t total = 0;
        for (const auto& item : fs::recursive_directory_iterator(m_folder.path())) {
            if (item.is_regular_file())
                total += item.file_size();
        }
        return total;
    }

    testing::TemporaryFolder m_files;
    testing::TemporaryFolder m_folder;
};

TEST_F(Unpacking, RefusesWhatTheEntriesDeclareBeyondTheLimitBeforeWritingAnything)
{
    // Each entry is under the limit, but together they declare 524,288 + 524,289 = 1,048,577
    // bytes, one too many. The sum has to be checked, not each size alone.
    std::vector<ZipEntry> entries { { "a/one", {}, ZipEntry::Type::File, 0644, limit / 2 },
        { "a/two", {}, ZipEntry::Type::File, 0644, limit / 2 + 1 } };
    EXPECT_FALSE(unpack(entries));
    EXPECT_TRUE(directoryEntries(m_folder.path()).empty());
    // The same entries pass when the limit equals their sum, so the limit itself is still allowed.
    EXPECT_TRUE(unpack(entries, limit + 1));
    EXPECT_EQ(bytesOnDisk(), limit + 1);
}

// The same unpacking as a mod's: names are UTF-8 whatever the locale, and these tests run in the C locale.
TEST_F(Unpacking, ReadsNamesAsUtf8)
{
    EXPECT_TRUE(unpack({ { "Kelvane Launcher.app/Contents/Resources/Café.txt", "ä" } }));
    EXPECT_EQ(readFile(m_folder / "Kelvane Launcher.app/Contents/Resources/Café.txt"), "ä");
}

// A zip whose end record is unreadable is read entry by entry, and an entry whose sizes follow its data
// declares nothing up front: only counting the bytes written stops it.
TEST_F(Unpacking, StopsWhereTheBytesWrittenPassTheLimitWhateverWasDeclared)
{
    auto zip = m_files / "package.zip";
    testing::writeZip(zip, { { "a/undeclared", "x", ZipEntry::Type::File, 0644, 8 * limit, 0 } });
    auto bytes = readFile(zip).value();
    // PK\x05\x06 is the signature of a zip's end record. Two bytes are replaced by two others, so
    // the offsets in the rest of the file stay valid.
    bytes.replace(bytes.rfind("PK\x05\x06"), 2, "XX");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the package is opened.
    std::ofstream(zip, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_FALSE(platform::unpackPackage(zip, m_folder.path(), limit));
    // Part of the entry may remain after the refusal. The test asks only that it does not exceed
    // the limit.
    EXPECT_LE(bytesOnDisk(), limit);
}

// Each case holds two entries that come down to the same path, where the second would otherwise
// meet what the first had written.
class NamesOfOneItem : public Unpacking, public ::testing::WithParamInterface<std::vector<ZipEntry>> { };

TEST_P(NamesOfOneItem, AreRefused) { EXPECT_FALSE(unpack(GetParam())); }

// a//x and ./a/./x both mean a/x, so comparing the raw names would not be enough. A file and a
// folder of one name are refused, and so is a folder listed twice.
INSTANTIATE_TEST_SUITE_P(Cases, NamesOfOneItem,
    ::testing::Values(std::vector<ZipEntry> { { "a/x", "1" }, { "a/x", "2" } },
        std::vector<ZipEntry> { { "a/x", "1" }, { "a//x", "2" } },
        std::vector<ZipEntry> { { "a/x", "1" }, { "./a/./x", "2" } },
        std::vector<ZipEntry> { { "a/x", "1" }, { "a/x/", "", ZipEntry::Type::Folder } },
        std::vector<ZipEntry> { { "a/", "", ZipEntry::Type::Folder }, { "a/", "", ZipEntry::Type::Folder } }));

struct LinkCase {
    const char* title;
    std::vector<ZipEntry> links; // each entry a link: path and target
    bool accepted;
};

class Links : public Unpacking, public ::testing::WithParamInterface<LinkCase> { };

// Every case unpacks beside a small tree: a/b/c/file and a/top.
TEST_P(Links, AreFollowedOnTheUnpackedTree)
{
    std::vector<ZipEntry> entries { { "a/b/c/file", "x" }, { "a/top", "y" } };
    // Taken by value because the parameter is const and the type still has to be set.
    for (auto link : GetParam().links) {
        link.type = ZipEntry::Type::Link;
        entries.push_back(link);
    }
    EXPECT_EQ(unpack(entries), GetParam().accepted);
}

// A zip stores a link's target as the entry's data, so the target goes where a file's content
// would.
ZipEntry link(std::string path, std::string target) { return { std::move(path), std::move(target) }; }

// Links must end inside the top-level folder they start from, here a. In ChainThatStaysInside,
// a/b/up leads to a, so ../up/top from a/b/c ends at a/top. In ChainThatLeadsOut the three l lead
// from a/b/c to a/b, to a and to the unpack folder itself, and the .. after them climb out of it.
// A link that stands at the top level is refused even when its target exists.
INSTANTIATE_TEST_SUITE_P(Cases, Links,
    ::testing::Values(LinkCase { "Sibling", { link("a/b/c/alias", "file") }, true },
        LinkCase { "UpAndDown", { link("a/b/c/alias", "../../top") }, true },
        LinkCase { "ToAFolder", { link("a/b/here", "c") }, true },
        LinkCase { "ChainThatStaysInside", { link("a/b/up", ".."), link("a/b/c/alias", "../up/top") }, true },
        // Each target alone climbs no higher than its own text goes down: together they lead out.
        LinkCase { "ChainThatLeadsOut",
            { link("a/b/c/l", ".."), link("a/b/l", ".."), link("a/l", ".."),
                link("a/b/c/out", "l/l/l/../../../../../../../etc/passwd") },
            false },
        LinkCase { "ChainToTheTopLevel", { link("a/b/c/l", ".."), link("a/b/l", ".."), link("a/l", "..") }, false },
        LinkCase { "OutOfItsTopLevelFolder", { link("a/b/c/other", "../../../elsewhere") }, false },
        LinkCase { "Absolute", { link("a/b/c/passwd", "/etc/passwd") }, false },
        LinkCase { "Dangling", { link("a/b/c/missing", "nothing") }, false },
        LinkCase { "Loop", { link("a/x", "y"), link("a/y", "x") }, false },
        LinkCase { "AtTheTopLevel", { link("alias", "a/top") }, false }),
    [](const auto& info) { return info.param.title; });

TEST(BundleReplacement, SwapsTheVerifiedBundleIn)
{
    testing::TemporaryFolder folder;
    // write returns the path of the file, and two steps up from Contents/version lead to L.app.
    auto bundle = folder.write("Applications/L.app/Contents/version", "old").parent_path().parent_path();
    auto verified = folder.write("work/L.app/Contents/version", "new").parent_path().parent_path();
    fs::create_symlink("version", verified / "Contents/alias");
    // replaceBundle returns a failure or nothing, so false means it worked.
    EXPECT_FALSE(replaceBundle(bundle, verified));
    EXPECT_EQ(readFile(bundle / "Contents/version"), "new");
    EXPECT_EQ(fs::read_symlink(bundle / "Contents/alias"), "version");
    // The old bundle ends up where the new one was. It is exchanged, not deleted.
    EXPECT_EQ(readFile(verified / "Contents/version"), "old");
    auto missing = folder / "Applications/missing.app";
    EXPECT_EQ(replaceBundle(missing, verified),
        (Failure { "Could not update: No such file or directory", missing, "No such file or directory" }));
}

// Memory-backed /dev/shm stands for a temporary folder on another file system than the bundle's.
TEST(BundleReplacement, CopiesAVerifiedBundleFromAnotherFileSystem)
{
    testing::TemporaryFolder folder;
    struct stat here {
    }, shm {};
    // Equal device numbers mean both folders are on one file system, where a plain rename would
    // work and the copying would go untested.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(folder.path().c_str(), &here) != 0 || here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system";
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/dev/shm/kelvane-test-XXXXXX";
    ASSERT_TRUE(::mkdtemp(pattern));
    fs::path work = pattern;
    auto bundle = folder.write("Applications/L.app/Contents/version", "old").parent_path().parent_path();
    fs::create_directories(work / "L.app/Contents");
    std::ofstream(work / "L.app/Contents/version") << "new";
    fs::create_symlink("version", work / "L.app/Contents/alias");
    EXPECT_FALSE(replaceBundle(bundle, work / "L.app"));
    // Removing the source before the checks shows that the bundle is a full copy that needs
    // nothing from the work folder.
    fs::remove_all(work);
    EXPECT_EQ(readFile(bundle / "Contents/version"), "new");
    // The link is copied as a link with its relative target, not replaced by the content of
    // version.
    EXPECT_EQ(fs::read_symlink(bundle / "Contents/alias"), "version");
    EXPECT_EQ(directoryEntries(folder / "Applications").size(), 1u) << "the copy beside it is gone";
}

} // namespace
} // namespace kelvane
