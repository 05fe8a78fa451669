/*
 * Tests the repair of a mod whose game folders sit one folder too deep. innerFolder picks the
 * folder to unwrap from the mod's entries and the game's folder names, and fixMod moves its
 * contents up on disk, returning nothing on success or a Failure with a path and a reason. The
 * tests build a small game in a temporary folder, run one of these and compare the answer or a
 * listing of the tree. misplacedLines and refreshMods have to agree: a repaired mod gives no line,
 * and a line carries a fix only if the mod can be repaired.
 */
#include "core/mods/misplaced_files.h"
#include "core/mods/mod_fix.h"
#include "core/mods/mods_refresh.h"
#include "core/mods/mods_scan.h"
#include "folder_listing.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

using testing::TemporaryFolder;
using testing::tree;

class ModFix : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These are the names that count as game folders in the tests below; Docs or Hats inside a
        // mod is unknown because it is not among them.
        for (const char* name : { "System", "Maps", "Textures", "Mods" })
            m_game.folder(name);
    }
    std::optional<std::string> inner(const std::string& mod)
    {
        return innerFolder(modFolderEntries(m_game / ("Mods/" + mod)), gameFolderNames(m_game.path()));
    }
    // GoogleTest builds the fixture anew for each test, so no test sees mods that another one
    // made.
    TemporaryFolder m_game;
};

// Which mods the fix can repair: exactly one unknown folder with files, holding a game folder.
TEST_F(ModFix, FindsTheOneFolderThatHoldsTheGameFolders)
{
    struct Case {
        const char* title;
        std::vector<std::string> files;
        std::optional<std::string> inner;
    };
    // In the first case textures matches the game's Textures although the case differs. In the
    // second, System is itself a game folder, which leaves Inner as the only candidate. In the
    // third, __MACOSX does not count although it holds a file, and Empty does not because it holds
    // none.
    const std::vector<Case> cases {
        { "one_level_too_deep", { "Hats/textures/a.utx", "Hats/Readme.txt" }, "Hats" },
        { "beside_game_folders", { "System/a.u", "Inner/Maps/b.unr" }, "Inner" },
        { "empty_others_do_not_count", { "Wrap/System/a.u", "__MACOSX/Wrap/._a.u", "Empty/" }, "Wrap" },
        { "two_candidates", { "One/System/a.u", "Two/Maps/b.unr" }, std::nullopt },
        { "no_game_folder_inside", { "Docs/Extra/a.txt" }, std::nullopt },
        { "already_right", { "System/a.u", "Maps/b.unr" }, std::nullopt },
    };
    for (const Case& item : cases) {
        // The cases share one game, so each gets a mod folder of its own.
        std::string mod = std::string("Mod_") + item.title;
        m_game.folder("Mods/" + mod);
        for (const std::string& file : item.files) {
            // A trailing slash in the table asks for an empty folder; other entries become files,
            // with their parent folders made on the way.
            if (file.ends_with('/'))
                m_game.folder("Mods/" + mod + "/" + file);
            else
                m_game.write("Mods/" + mod + "/" + file, "x");
        }
        EXPECT_EQ(inner(mod), item.inner) << item.title;
    }
}

TEST_F(ModFix, MovesEverythingUpAndRemovesTheInnerFolder)
{
    // The inner folder bears the mod's own name, so its contents move up beside the folder that is
    // being emptied.
    m_game.write("Mods/Hats/Hats/Textures/a.utx", "a");
    m_game.write("Mods/Hats/Hats/System/b.u", "b");
    m_game.write("Mods/Hats/Hats/.hidden", "h");
    m_game.write("Mods/Hats/Hats/Readme.txt", "r");
    m_game.write("Mods/Hats/Notes.txt", "n");
    ASSERT_EQ(fixMod(m_game.path(), "Hats"), std::nullopt);
    EXPECT_EQ(tree(m_game / "Mods/Hats"),
        (std::vector<std::string> {
            ".hidden", "Notes.txt", "Readme.txt", "System/", "System/b.u", "Textures/", "Textures/a.utx" }));
    EXPECT_EQ(misplacedLines(m_game.path(), { { "Hats", true, false } }), std::vector<std::string> {});
}

// A clash, also one that differs only in case, stops the fix before anything moves and names what is there.
TEST_F(ModFix, AClashStopsBeforeAnythingMoves)
{
    // Maps has no counterpart outside and could move. Were clashes checked item by item, Maps
    // might already be gone when System met the existing system folder.
    m_game.write("Mods/Hats/Hats/Maps/a.unr", "new");
    m_game.write("Mods/Hats/Hats/System/b.u", "new");
    m_game.write("Mods/Hats/system/b.u", "old");
    auto before = tree(m_game / "Mods/Hats");
    auto failure = fixMod(m_game.path(), "Hats");
    ASSERT_TRUE(failure);
    // The path is that of the folder already there, in its own spelling, not that of the inner
    // System.
    EXPECT_EQ(failure->path, m_game / "Mods/Hats/system");
    EXPECT_EQ(failure->reason, "File exists");
    EXPECT_EQ(tree(m_game / "Mods/Hats"), before);
}

TEST_F(ModFix, RefusesWhatItCannotFix)
{
    m_game.write("Mods/Fine/System/a.u", "x");
    // Elsewhere has the very layout that the fix repairs, so the link and the two paths leading to
    // it must be refused for where they are, not for what they hold.
    m_game.write("Elsewhere/Hats/System/a.u", "x");
    std::filesystem::create_directory_symlink(m_game / "Elsewhere", m_game / "Mods/Linked");
    m_game.write("Mods/Notes.txt", "x");
    struct Case {
        std::string mod;
        std::filesystem::path path;
        std::string reason;
    };
    // Appending an absolute path to a filesystem path replaces the left side, so the expected path
    // for the absolute name is Elsewhere itself. An empty name leaves Mods with a trailing slash.
    for (const Case& item : std::vector<Case> {
             { "Fine", m_game / "Mods/Fine", "no single folder in it holds the game's folders" },
             { "Absent", m_game / "Mods/Absent", "No such file or directory" },
             { "Linked", m_game / "Mods/Linked", "it is a link, not a folder" },
             { "Notes.txt", m_game / "Mods/Notes.txt", "Not a directory" },
             { "../Elsewhere", m_game / "Mods/../Elsewhere", "it is not in the game's Mods folder" },
             { (m_game / "Elsewhere").string(), m_game / "Elsewhere", "it is not in the game's Mods folder" },
             { "", m_game / "Mods/", "it is not in the game's Mods folder" },
         }) {
        auto failure = fixMod(m_game.path(), item.mod);
        ASSERT_TRUE(failure) << item.mod;
        EXPECT_EQ(failure->path, item.path);
        EXPECT_EQ(failure->reason, item.reason);
    }
    // After all the refusals the file outside Mods is still where it was.
    EXPECT_TRUE(std::filesystem::exists(m_game / "Elsewhere/Hats/System/a.u"));
}

// The notice knows which of its lines the fix can repair.
TEST_F(ModFix, TheRefreshNamesTheFixableLines)
{
    m_game.write("Mods/Hats/Hats/System/a.u", "x");
    // Extra is not a game folder, so Docs is reported as misplaced but gets no fix. It is enabled
    // first in Mods.ini and comes first in the result.
    m_game.write("Mods/Docs/Extra/a.txt", "x");
    m_game.write("KelvaneData/Mods.ini", "[Mods]\nEnabled=Docs\nEnabled=Hats\n");
    ModsRefresh refresh = refreshMods(m_game.path());
    // ASSERT, because the next lines index both entries.
    ASSERT_EQ(refresh.misplaced.size(), 2u);
    EXPECT_EQ(refresh.misplaced[0].fix, std::nullopt);
    EXPECT_EQ(refresh.misplaced[1].fix, "Hats");
}

} // namespace
} // namespace kelvane
