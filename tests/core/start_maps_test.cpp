/*
 * Checks how maps that mods bring along are found and offered as start maps. parseFileTypeTable
 * turns the search paths of an ini text into a table from extension to folder, and fileTypeTable
 * finds that ini inside a game. addedMaps needs the table for files lying loose in a mod, and
 * looks only at mods switched on in KelvaneData/Mods.ini. startMapLabels and keptStartMap then
 * work on its result, and refreshMods gives the same maps together with the mod list and a notice.
 * The tests run on temporary folders, where file names keep their case.
 */
#include "core/game/file_types.h"
#include "core/mods/mods_refresh.h"
#include "core/mods/start_maps.h"
#include "core/text/lines.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

using testing::TemporaryFolder;

TEST(FileTypeTable, ReadsSearchPathsOfTheCoreSystemSection)
{
    std::string ini = "[Core.System]\r\n"
                      "Paths=../Maps/*.UNR\r\n"
                      "  paths = ../x/*.y\r\n" // not "paths=" once trimmed
                      "PATHS=..\\Textures\\*.utx\r\n" // backslashes
                      "Paths=../Music/*.umx/extra\r\n"
                      "Paths=./Sounds/*.uax\r\n"
                      "Paths=../Sounds/uax\r\n"
                      "Paths=../System/*.int\r\n" // .int cannot change
                      "Paths=../Save/*.usa\r\n"
                      "Paths=../Other/*.unr\r\n" // the first entry wins
                      "Paths=../M\xE9los/*.m\xC9L\n" // ISO Latin-1
                      "[Engine]\nPaths=../Elsewhere/*.els\n"
                      "[core.system] ; a comment makes this no header of interest\nPaths=../C/*.c\n"
                      "[CORE.SYSTEM]\nPaths=../D/*.d\n";
    EXPECT_EQ(parseFileTypeTable(ini),
        (FileTypeTable { { ".int", "System" }, { ".unr", "Maps" }, { ".utx", "Textures" },
            { ".m\u00E9l", "M\u00E9los" }, { ".d", "D" } }));
    // ".int" is in the table before any line is read, so even an empty text does not give an empty
    // table.
    EXPECT_EQ(parseFileTypeTable(""), (FileTypeTable { { ".int", "System" } }));
}

TEST(FileTypeTable, SearchPathAfterAMegabyteOfLineBreaks)
{
    std::string ini = "[Core.System]\n";
    // 1 << 19 rounds of two bytes make one megabyte of empty lines that the parser has to get
    // across before the path it wants.
    for (int line = 0; line < 1 << 19; ++line)
        ini += "\r\n";
    EXPECT_EQ(parseFileTypeTable(ini + "Paths=../Maps/*.unr\n"),
        (FileTypeTable { { ".int", "System" }, { ".unr", "Maps" } }));
}

TEST(FileTypeTable, FoundInEitherSystemFolder)
{
    TemporaryFolder game;
    // No ini at all gives nullopt, which callers can tell from an ini without paths: that one
    // gives the table with ".int" alone.
    EXPECT_EQ(fileTypeTable(game.path()), std::nullopt);
    game.write("system/0/default.INI", "[Core.System]\nPaths=../Maps/*.unr\n");
    EXPECT_EQ(fileTypeTable(game.path()), (FileTypeTable { { ".int", "System" }, { ".unr", "Maps" } }));
    // The ini directly in the system folder goes before the one in its subfolder "0", even when it
    // is empty: ".unr" is gone again.
    game.write("system/Default.ini", "");
    EXPECT_EQ(fileTypeTable(game.path()), (FileTypeTable { { ".int", "System" } }));
}

class AddedMaps : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The smallest game that works: a table that sends .unr files to Maps, and one map of its
        // own for mods to collide with.
        m_game.write("System/Default.ini", "[Core.System]\nPaths=../Maps/*.unr\nPaths=../System/*.u\n");
        m_game.write("Maps/Castle.unr", "x");
    }
    // The order of the Enabled lines matters: for the same map, the mod named later wins.
    void enable(std::string_view lines) { m_game.write("KelvaneData/Mods.ini", "[Mods]\n" + std::string(lines)); }
    std::vector<StartMap> maps() { return addedMaps(m_game.path()); }
    TemporaryFolder m_game;
};

TEST_F(AddedMaps, OffersMapsOfSwitchedOnModsThatTheGameLacks)
{
    m_game.write("Mods/Hats/Maps/Tower.unr", "x");
    m_game.write("Mods/Hats/Maps/castle.UNR", "x"); // the game has it already
    m_game.write("Mods/Hats/Maps/Extra/Deep.unr", "x"); // counted, not offered
    m_game.write("Mods/Hats/Maps/notes.txt", "x");
    m_game.write("Mods/Hats/Maps/.Hidden.unr", "x");
    m_game.write("Mods/Off/Maps/Other.unr", "x");
    // Without a Mods.ini no mod is switched on, so the files written above offer nothing yet.
    EXPECT_EQ(maps(), std::vector<StartMap> {});
    enable("Enabled=Hats\n");
    // Of the five files in Hats one remains. castle.UNR equals the game's Castle.unr when case is
    // ignored, Deep.unr lies in a subfolder, notes.txt is no map and .Hidden.unr is hidden. Off is
    // not switched on.
    EXPECT_EQ(maps(), (std::vector<StartMap> { { "Hats", "Tower" } }));
    EXPECT_EQ(startMapLabels(maps()), std::vector<std::string> { "Tower" });
}

TEST_F(AddedMaps, LowerModWinsAndLabelsNameTheMods)
{
    m_game.write("Mods/Hats/Maps/Tower.unr", "x");
    m_game.write("Mods/Hats/Maps/beach.unr", "x");
    m_game.write("Mods/Boots/MAPS/tower.unr", "x");
    m_game.write("Mods/Boots/maps/Zoo.unr", "x");
    enable("Enabled=Hats\nEnabled=Boots\n");
    auto found = maps();
    // Boots is named later, so its "tower" replaces the "Tower" of Hats, in its own spelling. MAPS
    // and maps both count as the Maps folder, and the order ignores case.
    EXPECT_EQ(found, (std::vector<StartMap> { { "Hats", "beach" }, { "Boots", "tower" }, { "Boots", "Zoo" } }));
    EXPECT_EQ(startMapLabels(found), (std::vector<std::string> { "beach  (Hats)", "tower  (Boots)", "Zoo  (Boots)" }));
    // Mod names are compared without case: "Hats" and "HATS" are one mod, so the labels need no
    // name behind them.
    EXPECT_EQ(startMapLabels({ { "Hats", "A" }, { "HATS", "B" } }), (std::vector<std::string> { "A", "B" }));
}

TEST_F(AddedMaps, LooseFilesNeedTheFileTypeTable)
{
    // Lies directly in the mod folder, so just its extension tells where it belongs: the table
    // sends .unr to Maps.
    m_game.write("Mods/Hats/Tower.unr", "x");
    m_game.write("Mods/Hats/readme.txt", "x");
    enable("Enabled=Hats\n");
    EXPECT_EQ(maps(), (std::vector<StartMap> { { "Hats", "Tower" } }));

    std::filesystem::remove(m_game / "Mods/Hats/Tower.unr");
    EXPECT_EQ(maps(), std::vector<StartMap> {}) << "readme.txt alone is nothing recognisable";

    m_game.write("Mods/Hats/Tower.unr", "x");
    // Keep.unr would be found without a table, which shows that the loose files beside it are what
    // stops the whole search.
    m_game.write("Mods/Hats/Maps/Keep.unr", "x");
    std::filesystem::remove(m_game / "System/Default.ini");
    EXPECT_EQ(maps(), std::vector<StartMap> {}) << "a loose file without a table stops everything";
    std::filesystem::remove(m_game / "Mods/Hats/Tower.unr");
    std::filesystem::remove(m_game / "Mods/Hats/readme.txt");
    EXPECT_EQ(maps(), (std::vector<StartMap> { { "Hats", "Keep" } })) << "folders alone need no table";
}

TEST_F(AddedMaps, AnEmptyOrGoneSecondModMeansNoMapsAtAll)
{
    // Hats alone would offer Tower. The empty result below therefore comes from the second mod,
    // whose hidden file does not count as content.
    m_game.write("Mods/Hats/Maps/Tower.unr", "x");
    m_game.folder("Mods/Empty/Maps");
    m_game.write("Mods/Empty/.hidden", "x");
    enable("Enabled=Hats\nEnabled=Empty\n");
    EXPECT_EQ(maps(), std::vector<StartMap> {});
    enable("Enabled=Hats\nEnabled=Gone\n");
    EXPECT_EQ(maps(), std::vector<StartMap> {});
}

TEST_F(AddedMaps, LinksInAModAreNotFiles)
{
    m_game.write("Mods/Hats/Maps/Tower.unr", "x");
    // Three kinds of link: to a file inside Maps, to a folder, and to a file lying loose.
    // Followed, they would add maps or change how the mod is read.
    std::filesystem::create_symlink(m_game / "Maps/Castle.unr", m_game / "Mods/Hats/Maps/Linked.unr");
    std::filesystem::create_directory_symlink(m_game / "Maps", m_game / "Mods/Hats/MoreMaps");
    std::filesystem::create_symlink(m_game / "Maps/Castle.unr", m_game / "Mods/Hats/Loose.unr");
    enable("Enabled=Hats\n");
    EXPECT_EQ(maps(), (std::vector<StartMap> { { "Hats", "Tower" } }));
}

TEST_F(AddedMaps, SortedByUpperCaseScalarValues)
{
    for (const char* name : { "b.unr", "A.unr", "\u00E9t\u00E9.unr", "Z.unr", "_x.unr" })
        m_game.write(std::string("Mods/Hats/Maps/") + name, "x");
    enable("Enabled=Hats\n");
    std::vector<std::string> names;
    for (const StartMap& map : maps())
        names.push_back(map.map);
    EXPECT_EQ(names, (std::vector<std::string> { "A", "b", "Z", "_x", "\u00E9t\u00E9" }));
}

TEST_F(AddedMaps, OneRefreshGivesTheListTheNoticeAndTheMaps)
{
    // One folder too deep: Hats/Hats/Maps instead of Hats/Maps. The file turns up in the notice
    // and not among the maps.
    m_game.write("Mods/Hats/Hats/Maps/Deep.unr", "x");
    m_game.write("Mods/Hats/Maps/Tower.unr", "x");
    enable("Enabled=Hats\n");
    ModsRefresh refresh = refreshMods(m_game.path());
    EXPECT_EQ(refresh.mods, (std::vector<Mod> { { "Hats", true, false } }));
    EXPECT_EQ(refresh.misplaced,
        (std::vector<NoticeLine> { { "1 file of Hats is not in a game folder (System, Maps, ...): "
                                     "unpack the mod so these folders are directly inside Mods/Hats",
            "Hats" } }));
    EXPECT_EQ(refresh.startMaps, (std::vector<StartMap> { { "Hats", "Tower" } }));
}

TEST(KeptStartMap, KeepsOnlyAnExactlyOfferedChoice)
{
    std::vector<StartMap> maps { { "Hats", "Tower" } };
    EXPECT_EQ(keptStartMap("Tower", maps), "Tower");
    // Unlike the search for maps, a saved choice has to match in case as well.
    EXPECT_EQ(keptStartMap("tower", maps), std::nullopt);
    EXPECT_EQ(keptStartMap(std::nullopt, maps), std::nullopt);
    // A choice whose map has gone is dropped instead of being passed on.
    EXPECT_EQ(keptStartMap("Tower", {}), std::nullopt);
}

TEST(Child, FirstMatchOfTheRightKind)
{
    TemporaryFolder folder;
    // The two names differ just in case, so this needs a file system that keeps them apart. The
    // last argument of child then decides whether the folder or the file is meant.
    folder.write("system", "a file");
    folder.folder("SYSTEM");
    EXPECT_EQ(child(folder.path(), "System", true), folder / "SYSTEM");
    EXPECT_EQ(child(folder.path(), "System", false), folder / "system");
    EXPECT_EQ(child(folder.path(), "Maps", true), std::nullopt);
    EXPECT_EQ(child(folder / "absent", "System", true), std::nullopt);
}

} // namespace
} // namespace kelvane
