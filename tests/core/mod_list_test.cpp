/*
 * Checks how the list of mods is put together from the folders below Mods and the Enabled lines of
 * KelvaneData/Mods.ini, and what is told to the player from it. A test lays out a temporary game
 * folder and compares what modList returns: names, each with a flag for switched on and one for a
 * missing folder. That list then goes to missingText, which words the missing mods, and to
 * misplacedLines, which counts files outside the game's folders. scanMods also gets hand-made
 * lists, to check which names the walk refuses to enter.
 */
#include "core/mods/misplaced_files.h"
#include "core/mods/mod_list.h"
#include "core/mods/mods_scan.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane {
namespace {

using testing::TemporaryFolder;

// Tests call this without making KelvaneData first, so it relies on write to create the parent
// folder.
void writeModsIni(const TemporaryFolder& game, std::string_view text) { game.write("KelvaneData/Mods.ini", text); }

TEST(Subfolders, VisibleFoldersInAnOrderThatIgnoresCase)
{
    TemporaryFolder folder;
    for (const char* name : { "gamma", "Beta", "alpha", ".hidden", "Zeta", "\u00E9cole" })
        folder.folder(name);
    folder.write("file.txt", "x");
    std::filesystem::create_directory_symlink(folder / "gamma", folder / "link");
    EXPECT_EQ(subfolders(folder.path()), (std::vector<std::string> { "alpha", "Beta", "\u00E9cole", "gamma", "Zeta" }));
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_EQ(subfolders(folder / "absent"), std::vector<std::string> {});
}

TEST(ModList, SwitchedOnFirstInFileOrderThenTheOtherFolders)
{
    TemporaryFolder game;
    for (const char* name : { "Mods/beta", "Mods/Alpha", "Mods/.hidden", "Mods/MyMod", "Mods/delta" })
        game.folder(name);
    game.write("Mods/zeta.txt", "x");
    writeModsIni(game, "[Mods]\nEnabled=mymod\nEnabled=Gone\nEnabled=beta\n");
    // mymod in the file matches the folder MyMod, and the folder's spelling is the one listed.
    // Gone has no folder, so it keeps the file's spelling and its place between the two others and
    // is marked missing. Alpha and delta follow in the order of subfolders.
    EXPECT_EQ(modList(game.path()),
        (std::vector<Mod> { { "MyMod", true, false }, { "Gone", true, true }, { "beta", true, false },
            { "Alpha", false, false }, { "delta", false, false } }));
}

TEST(ModList, WithoutModsIniEverythingIsOff)
{
    TemporaryFolder game;
    for (const char* name : { "Mods/gamma", "Mods/Beta", "Mods/alpha" })
        game.folder(name);
    EXPECT_EQ(modList(game.path()),
        (std::vector<Mod> { { "alpha", false, false }, { "Beta", false, false }, { "gamma", false, false } }));
    // The bad byte stands on a line of its own after a valid entry, and alpha still ends up off:
    // the text is dropped whole, not line by line.
    writeModsIni(game, "[Mods]\nEnabled=alpha\n\xFF\n");
    EXPECT_EQ(modList(game.path())[0], (Mod { "alpha", false, false }))
        << "a Mods.ini that is not UTF-8 reads as empty";
}

TEST(ModList, MatchesAcrossNormalizationForms)
{
    TemporaryFolder game;
    game.folder("Mods/Cafe\u0301");
    // The folder has e plus a combining accent, the file a single capital letter. They match only
    // if case and normalization form are both ignored, and the list keeps the folder's form.
    writeModsIni(game, "[Mods]\nEnabled=CAF\u00C9\n");
    EXPECT_EQ(modList(game.path()), (std::vector<Mod> { { "Cafe\u0301", true, false } }));
}

// A file or a link in the place of a mod folder is not a mod folder, and nothing below it is walked.
TEST(ModList, FilesAndLinksAreNotModFolders)
{
    TemporaryFolder game;
    game.write("Mods/Plain", "a file");
    game.write("Elsewhere/Extra/a.u", "x");
    std::filesystem::create_directory_symlink(game / "Elsewhere", game / "Mods/Linked");
    writeModsIni(game, "[Mods]\nEnabled=Plain\nEnabled=Linked\n");
    auto mods = modList(game.path());
    EXPECT_EQ(mods, (std::vector<Mod> { { "Plain", true, true }, { "Linked", true, true } }));
    EXPECT_EQ(misplacedLines(game.path(), mods), std::vector<std::string> {});
    // The missing flag is set to false by hand here, so the scan has to notice by itself that
    // Linked is a link. The mod still gets its place in folders, with no entries.
    auto scan = scanMods(game.path(), { { "Linked", true, false } });
    EXPECT_TRUE(scan.folders.at(0).entries.empty());
}

TEST(ModList, NoModsFolderMakesEverySwitchedOnModMissing)
{
    TemporaryFolder game;
    writeModsIni(game, "[Mods]\nEnabled=A\nEnabled=B\n");
    auto mods = modList(game.path());
    EXPECT_EQ(mods, (std::vector<Mod> { { "A", true, true }, { "B", true, true } }));
    // Two names are joined by "and" alone, and the same joined names appear twice in the sentence.
    EXPECT_EQ(missingText(mods),
        "The mods A and B are on, but their folders are gone. Turn off A and B or put their "
        "folders back into Mods.");
}

TEST(MissingText, WordsOneOrSeveralMods)
{
    // With no mod missing there is no text at all, which differs from an empty one.
    EXPECT_EQ(missingText({ { "A", true, false }, { "B", false, false } }), std::nullopt);
    EXPECT_EQ(missingText({ { "Gone", true, true } }),
        "The mod Gone is on, but its folder is gone. Turn off Gone or put its folder back into Mods.");
    // X is on and has its folder, so it is not named. Three names take a comma between the first
    // two and none before "and".
    EXPECT_EQ(missingText({ { "A", true, true }, { "X", true, false }, { "B", true, true }, { "C", true, true } }),
        "The mods A, B and C are on, but their folders are gone. Turn off A, B and C or put their folders back "
        "into Mods.");
}

// Sets up a game folder where System and Maps are folders a mod may fill, next to names that must
// not be taken for such. GoogleTest makes a new fixture for each test, so files written by one are
// not seen by another.
class MisplacedFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : { "System", "Maps", "Mods", "KelvaneData", "Kelvane", ".git" })
            m_game.folder(name);
    }
    // Reads Mods.ini and walks the folders anew on each call, so a test must have written its
    // files before calling it.
    std::vector<std::string> lines() { return misplacedLines(m_game.path(), modList(m_game.path())); }
    TemporaryFolder m_game;
};

TEST_F(MisplacedFiles, CountsFilesOutsideGameFolders)
{
    // The first folder below the mod decides. Here that is the inner Hats, so the System one level
    // deeper does not help and x.u counts as misplaced.
    m_game.write("Mods/Hats/Hats/System/x.u", "x");
    m_game.write("Mods/Hats/Hats/Maps/y.unr", "x");
    m_game.write("Mods/Hats/system/ok.u", "x"); // a game folder in other case
    m_game.write("Mods/Hats/readme.txt", "x"); // files at the top never count
    m_game.write("Mods/Hats/Hats/.DS_Store", "x"); // hidden files never count
    m_game.write("Mods/Hats/.hidden/deep/z.u", "x"); // a hidden folder is walked like any other
    m_game.write("Mods/Hats/.hidden/deep/.z", "x");
    m_game.write("Mods/Boots/Mods/a.u", "x"); // names the game keeps for itself are not game folders
    m_game.write("Mods/Boots/Kelvane/b.u", "x");
    m_game.write("Mods/Boots/Maps/c.unr", "x");
    // Off is not named in Mods.ini, so its misplaced file gives no line.
    m_game.write("Mods/Off/Deep/d.u", "x");
    writeModsIni(m_game, "[Mods]\nEnabled=Boots\nEnabled=Hats\nEnabled=Gone\n");
    // Boots has a.u and b.u, which makes 2. Hats has x.u, y.unr and z.u, which makes 3. The lines
    // follow the order of Mods.ini, and Gone gets none because its folder is missing.
    EXPECT_EQ(lines(),
        (std::vector<std::string> {
            "2 files of Boots are not in a game folder (System, Maps, ...): unpack the mod so these "
            "folders are directly inside Mods/Boots",
            "3 files of Hats are not in a game folder (System, Maps, ...): unpack the mod so these "
            "folders are directly inside Mods/Hats" }));
}

TEST_F(MisplacedFiles, OneFileIsSingular)
{
    m_game.write("Mods/Hats/Extra/a.u", "x");
    writeModsIni(m_game, "[Mods]\nEnabled=Hats\n");
    EXPECT_EQ(lines(),
        (std::vector<std::string> { "1 file of Hats is not in a game folder (System, Maps, ...): unpack "
                                    "the mod so these folders are directly inside Mods/Hats" }));
}

// A link loop or a link to / inside a mod must neither hang the walk nor inflate the count.
TEST_F(MisplacedFiles, LinksAreNotFollowed)
{
    m_game.write("Mods/Hats/Extra/a.u", "x");
    std::filesystem::create_directory_symlink("/", m_game / "Mods/Hats/Extra/root");
    std::filesystem::create_directory_symlink("..", m_game / "Mods/Hats/Extra/loop");
    std::filesystem::create_directory_symlink("/usr", m_game / "Mods/Hats/Usr");
    // A link to a file is not counted either: with b.u the count would be 2.
    std::filesystem::create_symlink("a.u", m_game / "Mods/Hats/Extra/b.u");
    writeModsIni(m_game, "[Mods]\nEnabled=Hats\n");
    // Stops the test here if there is no line, since indexing an empty vector below would be
    // undefined.
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_TRUE(lines()[0].starts_with("1 file of Hats is")) << lines()[0];
}

TEST_F(MisplacedFiles, AMissingGameFolderMakesEveryFolderMisplaced)
{
    // A separate folder is needed because the fixture's game already has System.
    TemporaryFolder other;
    other.write("Mods/Hats/System/a.u", "x");
    EXPECT_EQ(misplacedLines(other / "absent", { { "Hats", true, false } }), std::vector<std::string> {});
    // What counts as a game folder depends on what the game folder holds. This one has no System,
    // so a.u is misplaced although the mod keeps it in System.
    EXPECT_EQ(misplacedLines(other.path(), { { "Hats", true, false } }).size(), 1u);
}

TEST_F(MisplacedFiles, UnlistableFoldersCountAsEmpty)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser can list any folder";
    m_game.write("Mods/Hats/Extra/a.u", "x");
    m_game.write("Mods/Hats/Locked/b.u", "x");
    ::chmod((m_game / "Mods/Hats/Locked").c_str(), 0);
    writeModsIni(m_game, "[Mods]\nEnabled=Hats\n");
    ASSERT_EQ(lines().size(), 1u);
    // Locked has mode 0, so b.u cannot be seen and a.u is the one file left to count. The
    // unreadable folder does not stop the rest of the walk.
    EXPECT_TRUE(lines()[0].starts_with("1 file of Hats is"));
}

// A name in Mods.ini is never a path: it cannot lead the walk out of Mods.
TEST(ModsScan, NamesThatAreNotFolderNamesAreNotWalked)
{
    TemporaryFolder game;
    game.write("Mods/Hats/Extra/a.u", "x");
    // Outside holds a file so that following ../Outside would show up as an entry.
    game.write("Outside/Extra/b.u", "x");
    auto scan
        = scanMods(game.path(), { { "../Outside", true, true }, { "Hats/..", true, true }, { "Hats", true, false } });
    // Refused names keep their place, so the folders of the scan still line up with the mods
    // passed in.
    ASSERT_EQ(scan.folders.size(), 3u);
    EXPECT_TRUE(scan.folders[0].entries.empty());
    EXPECT_TRUE(scan.folders[1].entries.empty());
    EXPECT_EQ(scan.folders[2].entries.size(), 1u);
}

} // namespace
} // namespace kelvane
