/*
 * Tests installMod, which unpacks a .zip or .7z archive into the game's Mods folder and gives
 * either the mod's name or a Failure with one sentence. The fixture supplies a game with one mod
 * in place and a downloads folder where archives are built to order. Tests install such an
 * archive, compare the result, and list Mods or the whole game to show that a success adds the mod
 * alone and a refusal leaves nothing. Others cover staging folders left by killed installs, told
 * from live ones by a lock, and size limits that must act before anything is written.
 */
#include "core/files/file_descriptor.h"
#include "core/files/files.h"
#include "core/mods/mod_install.h"
#include "folder_listing.h"
#include "temporary_folder.h"
#include "test_package.h"

#include <csignal>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace kelvane {

// Failures show the sentence rather than the bytes of the variant.
void PrintTo(const Failure& error, std::ostream* out) { *out << error.text; }

namespace {

using testing::names;
using testing::TemporaryFolder;
using testing::tree;
using testing::ZipEntry;
using Type = ZipEntry::Type;

class InstallingMods : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Old is the mod already in place: later cases try to install over its name, and the
        // listings expect it to survive.
        for (const char* name : { "System", "Maps", "Textures", "Mods/Old/System" })
            m_game.folder(name);
    }
    // The ending of the name picks the writer, .7z or else zip, so a case chooses its format by
    // its file name. The path returned can go straight to installMod.
    std::filesystem::path archive(const std::string& name, const std::vector<ZipEntry>& entries)
    {
        std::filesystem::path path = m_downloads / name;
        if (name.ends_with(".7z"))
            testing::writeSevenZip(path, entries);
        else
            testing::writeZip(path, entries);
        return path;
    }
    TemporaryFolder m_game;
    // Kept apart from the game, so the archives never show up in a listing of it.
    TemporaryFolder m_downloads;
};

// Where the mod sits in the archive decides what becomes the mod and its name; nothing else lands in Mods.
TEST_F(InstallingMods, TakesTheModFromWhereItSits)
{
    struct Case {
        std::string archive;
        std::vector<ZipEntry> entries;
        std::string name;
        std::vector<std::string> files;
    };
    // A single folder in the archive names the mod, so hats-1.2.zip gives Hats; when game folders
    // sit at the top, the archive's own name is used, so Boots.7z gives Boots. From Pack.zip only
    // Belt is taken, without __MACOSX or Install.txt. Manual.zip shows that a lone folder is
    // accepted even with no game folder in it.
    const std::vector<Case> cases {
        { "hats-1.2.zip", { { "Hats/", "", Type::Folder }, { "Hats/System/a.u", "a" } }, "Hats",
            { "System/", "System/a.u" } },
        { "Boots.7z", { { "System/b.u", "b" }, { "Maps/c.unr", "c" }, { "readme.txt", "r" } }, "Boots",
            { "Maps/", "Maps/c.unr", "System/", "System/b.u", "readme.txt" } },
        { "Cape.zip", { { "System/d.u", "d" } }, "Cape", { "System/", "System/d.u" } },
        { "Pack.zip", { { "__MACOSX/Belt/._e.utx", "m" }, { "Belt/Textures/e.utx", "e" }, { "Install.txt", "i" } },
            "Belt", { "Textures/", "Textures/e.utx" } },
        { "Manual.zip", { { "Docs/Extra/read.txt", "r" } }, "Docs", { "Extra/", "Extra/read.txt" } },
        // Read as UTF-8 whatever the locale, and these tests run in the C locale.
        { "Café.zip", { { "Café/System/ä.u", "ä" } }, "Café", { "System/", "System/ä.u" } },
        { "Crêpe.7z", { { "System/é.u", "é" } }, "Crêpe", { "System/", "System/é.u" } },
    };
    for (const Case& item : cases) {
        ModInstall result = installMod(archive(item.archive, item.entries), m_game.path());
        ASSERT_EQ(result, ModInstall(item.name)) << item.archive;
        EXPECT_EQ(tree(m_game / ("Mods/" + item.name)), item.files) << item.archive;
    }
    // tree lists names only, so one file is read back to check its contents.
    EXPECT_EQ(readFile(m_game / "Mods/Boots/System/b.u"), "b");
    // The cases all install into the same game, so this one listing shows every mod beside Old and
    // would reveal a staging folder left behind.
    EXPECT_EQ(names(m_game / "Mods"),
        (std::vector<std::string> { "Belt", "Boots", "Café", "Cape", "Crêpe", "Docs", "Hats", "Old" }));
}

TEST_F(InstallingMods, MakesTheModsFolderButNeverTheGameFolder)
{
    std::filesystem::remove_all(m_game / "Mods");
    EXPECT_EQ(installMod(archive("Hats.zip", { { "Hats/System/a.u", "a" } }), m_game.path()), ModInstall("Hats"));
    EXPECT_EQ(names(m_game / "Mods"), std::vector<std::string> { "Hats" });
    // The same archive installed a moment ago, so the absent game folder alone causes this
    // refusal.
    EXPECT_EQ(installMod(m_downloads / "Hats.zip", m_game / "absent"),
        ModInstall(Failure { "Could not add Hats.zip: No such file or directory." }));
    EXPECT_FALSE(std::filesystem::exists(m_game / "absent"));
}

// A zip whose central directory claims sizes it does not hold, as a bomb's does.
void claimSize(const std::filesystem::path& zip, std::uint32_t size)
{
    // Works on the raw bytes: each header is found by its signature, so the entries' contents must
    // not contain one by chance. Both the local headers and the central directory are changed,
    // which keeps the two in agreement.
    std::string bytes = readFile(zip).value();
    auto put = [&](size_t at) {
        // Zip numbers are little-endian, lowest byte first: 0xC0000000 is stored as 00 00 00 C0.
        for (int index = 0; index < 4; ++index)
            bytes[at + index] = static_cast<char>(size >> (8 * index));
    };
    // The uncompressed size is 22 bytes into a local header, and 24 bytes into a central directory
    // header.
    for (size_t at = bytes.find("PK\x03\x04"); at != std::string::npos; at = bytes.find("PK\x03\x04", at + 4))
        put(at + 22);
    for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 4))
        put(at + 24);
    replaceFileAtomically(zip, bytes);
}

// Hostile or broken archives: the one sentence, and nothing left in Mods or anywhere outside it.
TEST_F(InstallingMods, RefusesHostileAndBrokenArchives)
{
    // The absolute entry and the one behind the link would land here. Entries that climb with ../
    // are covered by comparing the whole game tree.
    std::string outside = (m_downloads / "outside.u").string();
    const std::string unwritable = "its mod could never be switched on, as Mods.ini cannot hold a name with a "
                                   "line break, a \";\", a space at either end or bytes that are not UTF-8.";
    struct Case {
        std::string archive;
        std::vector<ZipEntry> entries;
        std::string text;
        // Cases that leave this out run with the default limits; the others give the most bytes
        // and the most entries allowed.
        ArchiveLimits limits {};
    };
    // Bomb.zip holds 8,388,608 zero bytes against a limit of 1,048,576, and Many.zip three entries
    // against two. In Empty.zip the .hidden file beside the folder does not count as a file of the
    // mod. Taken.zip and OLD.7z differ from Old only in case and still clash. Liar.zip holds
    // 300,000 bytes where its header says 10, so the sizes have to be checked again while
    // unpacking.
    const std::vector<Case> cases {
        { "Up.zip", { { "Up/System/a.u", "a" }, { "../outside.u", "x" } },
            "Could not add Up.zip: its entry ../outside.u would land outside the mod." },
        { "Deep.7z", { { "Deep/System/../../../outside.u", "x" } },
            "Could not add Deep.7z: its entry Deep/System/../../../outside.u would land outside the mod." },
        { "Absolute.zip", { { outside, "x" } },
            "Could not add Absolute.zip: its entry " + outside + " would land outside the mod." },
        { "Link.zip", { { "Link/System", m_downloads.path().string(), Type::Link }, { "Link/System/outside.u", "x" } },
            "Could not add Link.zip: its entry Link/System is not a plain file or folder." },
        { "Inside.7z", { { "Inside/System/a.u", "a" }, { "Inside/Maps", "../System", Type::Link } },
            "Could not add Inside.7z: its entry Inside/Maps is not a plain file or folder." },
        { "Device.zip", { { "Device/System/null", "", Type::CharacterDevice } },
            "Could not add Device.zip: its entry Device/System/null is not a plain file or folder." },
        { "Bomb.zip", { { "Bomb/System/a.u", std::string(8 << 20, '\0') } },
            "Could not add Bomb.zip: it unpacks to more than 1 MB.", { 1 << 20, 100 } },
        { "Many.zip", { { "Many/System/a.u", "a" }, { "Many/System/b.u", "b" }, { "Many/System/c.u", "c" } },
            "Could not add Many.zip: it holds more than 2 entries.", { 1 << 20, 2 } },
        { "Empty.zip", { { "Empty/System/", "", Type::Folder }, { ".hidden", "h" } },
            "Could not add Empty.zip: it holds no files." },
        { "Taken.zip", { { "old/System/a.u", "a" } }, "Could not add Taken.zip: a mod named Old already exists." },
        { "OLD.7z", { { "System/a.u", "a" } }, "Could not add OLD.7z: a mod named Old already exists." },
        { "Liar.zip", { { "Liar/System/a.u", std::string(300000, 'a'), Type::File, 0644, 0, 10 } },
            "Could not add Liar.zip: the archive is damaged: its entry Liar/System/a.u holds more than its header "
            "says." },
        // Names that Mods.ini cannot hold: switching such a mod on would write nothing.
        { "Semi;colon.zip", { { "System/a.u", "a" } }, "Could not add Semi;colon.zip: " + unwritable },
        { " Spaced.7z", { { "System/a.u", "a" } }, "Could not add  Spaced.7z: " + unwritable },
        { "Lines.zip", { { "Two\nLines/System/a.u", "a" } }, "Could not add Lines.zip: " + unwritable },
    };
    // Taken once for all cases: since each must leave the game as it was, anything left by one
    // case also shows in the next.
    auto before = tree(m_game.path());
    for (const Case& item : cases) {
        ModInstall result = installMod(archive(item.archive, item.entries), m_game.path(), item.limits);
        EXPECT_EQ(result, ModInstall(Failure { item.text })) << item.archive;
        EXPECT_EQ(tree(m_game.path()), before) << item.archive;
        EXPECT_FALSE(std::filesystem::exists(outside)) << item.archive;
    }
}

TEST_F(InstallingMods, RefusesWhatIsNoArchiveAndTheDefaultSizeLimit)
{
    std::filesystem::path huge = archive("Huge.zip", { { "Huge/System/a.u", std::string(1000, 'a') } });
    // The entry really holds 1000 bytes but now claims 3,221,225,472, so the refusal has to come
    // from the declared size, measured against the default limit.
    claimSize(huge, 0xC0000000u);
    std::filesystem::path cut = archive("Cut.zip", { { "Cut/System/a.u", std::string(100000, 'a') } });
    std::string bytes = readFile(cut).value();
    // A zip keeps its central directory at the end, so the first half alone has lost the index of
    // its entries.
    replaceFileAtomically(cut, bytes.substr(0, bytes.size() / 2));
    struct Case {
        std::filesystem::path archive;
        std::string text;
    };
    for (const Case& item : std::vector<Case> {
             { huge, "Could not add Huge.zip: it unpacks to more than 2 GB." },
             { cut, "Could not add Cut.zip: it is not a .zip or .7z archive that can be unpacked." },
             { m_downloads.write("Notes.zip", "just text"),
                 "Could not add Notes.zip: it is not a .zip or .7z archive that can be unpacked." },
             { m_downloads / "Absent.zip",
                 "Could not add Absent.zip: it is not a .zip or .7z archive that can be unpacked." },
             { m_downloads.folder("Folder.zip"),
                 "Could not add Folder.zip: it is not a .zip or .7z archive that can be unpacked." },
         }) {
        EXPECT_EQ(installMod(item.archive, m_game.path()), ModInstall(Failure { item.text })) << item.archive;
        EXPECT_EQ(names(m_game / "Mods"), std::vector<std::string> { "Old" }) << item.archive;
    }
}

// A fifo named like an archive: reading it would wait for a writer that never comes.
TEST_F(InstallingMods, RefusesAFifoWithoutWaitingForIt)
{
    std::filesystem::path pipe = m_downloads / "Pipe.zip";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // Run on another thread so that the test can give up waiting. The future from std::async waits
    // for its task when destroyed, so a blocked install has to be released before FAIL leaves the
    // test.
    auto install = std::async(std::launch::async, [&] { return installMod(pipe, m_game.path()); });
    if (install.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        // The writer that lets a blocked reader go, so a regression fails here rather than hangs.
        ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
        FAIL() << "the install waited on the fifo";
    }
    EXPECT_EQ(
        install.get(), ModInstall(Failure { "Could not add Pipe.zip: it is a pipe, socket or device, not a file." }));
    EXPECT_EQ(names(m_game / "Mods"), std::vector<std::string> { "Old" });
}

// Staging folders that killed installs left go on the next install; one a live install holds stays.
TEST_F(InstallingMods, RemovesWhatKilledInstallsLeft)
{
    // Called again before each of the three steps below, since each is expected to clear these
    // folders: an install that succeeds, one that is refused, and a direct call of
    // removeAbandonedStaging.
    auto leftovers = [&] {
        m_game.write("Mods/.kelvane-adding-killed/Big/System/a.u", "a");
        m_game.folder("Mods/.kelvane-adding-empty");
    };
    leftovers();
    std::filesystem::path live = m_game.folder("Mods/.kelvane-adding-live");
    m_game.write("Mods/.kelvane-adding-live/System/b.u", "b");
    // A flock belongs to the open file, not to the process, so this lock also holds against a
    // descriptor that the code under test opens itself. That lets the test play the part of
    // another running install.
    FileDescriptor held(::open(live.c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_EQ(::flock(held.value, LOCK_EX), 0);
    const std::vector<std::string> remaining { ".kelvane-adding-live", "Hats", "Old" };

    EXPECT_EQ(installMod(archive("Hats.zip", { { "Hats/System/a.u", "a" } }), m_game.path()), ModInstall("Hats"));
    EXPECT_EQ(names(m_game / "Mods"), remaining);
    leftovers();
    // The refusal comes from Hats being installed already, and the leftovers must still go.
    EXPECT_EQ(installMod(m_downloads / "Hats.zip", m_game.path()),
        ModInstall(Failure { "Could not add Hats.zip: a mod named Hats already exists." }));
    EXPECT_EQ(names(m_game / "Mods"), remaining);
    leftovers();
    removeAbandonedStaging(m_game.path());
    EXPECT_EQ(names(m_game / "Mods"), remaining);
    EXPECT_EQ(readFile(live / "System/b.u"), "b");

    // Giving up the descriptor drops the lock, after which the folder counts as abandoned like the
    // others and is removed.
    held.reset();
    removeAbandonedStaging(m_game.path());
    EXPECT_EQ(names(m_game / "Mods"), (std::vector<std::string> { "Hats", "Old" }));
}

// Writes of more than limit bytes fail while it lives, as on a disk that is full.
class FileSizeLimit {
public:
    // Only the soft limit is lowered, as a process without privileges may raise that again up to
    // the hard one but could not restore a lowered hard limit. The limit holds for the whole
    // process, so an object of this class should live no longer than the call under test.
    explicit FileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        // By default SIGXFSZ ends the process. Ignored, it makes the write fail with an error
        // instead, so it has to be set before the limit is lowered.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower { limit, m_previous.rlim_max };
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    // A copy would put the limit and the handler back a second time, perhaps while the first
    // object still needs them.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        // The handler comes back last, so that no write can meet the low limit with the default
        // action in force.
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_previous {};
    void (*m_handler)(int) = nullptr;
};

// A bomb spread over many entries, each small enough on its own, is refused by the sizes its headers
// declare before a byte is written: any write here would fail on the file size limit instead.
TEST_F(InstallingMods, RefusesABombSpreadOverManyEntriesBeforeWritingAnything)
{
    // With a claim, each entry holds one real byte and a header that declares claim bytes. Without
    // one, the entry is made bytes long and its header tells the truth.
    auto spread = [](const std::string& folder, int count, std::uint64_t bytes, std::optional<std::uint32_t> claim) {
        std::vector<ZipEntry> entries;
        for (int index = 0; index < count; ++index)
            entries.push_back({ folder + "/System/" + std::to_string(index) + ".u", claim ? "x" : "", Type::File, 0644,
                claim ? 0 : bytes, claim });
        return entries;
    };
    struct Case {
        std::string archive;
        std::vector<ZipEntry> entries;
        std::string text;
        ArchiveLimits limits {};
    };
    // Each entry is 65,536 bytes, well below the limit of 1,048,576, but 50 make 3,276,800 and 25
    // make 1,638,400. The counts stay below the 100 entries allowed, so only the sum of the sizes
    // can refuse them.
    const std::vector<Case> cases {
        { "Wide.zip", spread("Wide", 50, 64 << 10, std::nullopt),
            "Could not add Wide.zip: it unpacks to more than 1 MB.", { 1 << 20, 100 } },
        { "Wide.7z", spread("Wide", 25, 64 << 10, std::nullopt), "Could not add Wide.7z: it unpacks to more than 1 MB.",
            { 1 << 20, 100 } },
        // 2.5 GiB over 50 entries, as the headers tell it.
        { "Claims.zip", spread("Claims", 50, 0, 50u << 20), "Could not add Claims.zip: it unpacks to more than 2 GB." },
    };
    for (const Case& item : cases) {
        // Built before the limit is lowered, as writing the archive itself might go beyond it.
        std::filesystem::path path = archive(item.archive, item.entries);
        // The lambda ends the limit's life as soon as installMod returns, so the comparisons and
        // their output run under the normal limit. At 16,384 bytes it is smaller than one entry of
        // the Wide archives, so unpacking even the first would fail with a different sentence.
        ModInstall result = [&] {
            FileSizeLimit limit(16 << 10);
            return installMod(path, m_game.path(), item.limits);
        }();
        EXPECT_EQ(result, ModInstall(Failure { item.text })) << item.archive;
        // The listing also shows that no staging folder stayed behind after the refusal.
        EXPECT_EQ(names(m_game / "Mods"), std::vector<std::string> { "Old" }) << item.archive;
    }
}

} // namespace
} // namespace kelvane
