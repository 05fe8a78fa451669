/*
 * Checks three ways of keeping a choice of mods: restoring a list of names against the folders
 * that exist, saving named sets as files in KelvaneData/ModSets, and recording the last good list.
 * The restore cases compare the new mod list and the names that had no folder. The set tests save
 * through saveModSet, read back through modSets and findModSet, and use awkward names to check
 * that name and file always lead back to each other.
 */
#include "core/mods/last_good_mods.h"
#include "core/mods/mod_sets.h"
#include "folder_listing.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

using testing::TemporaryFolder;

// names is what is asked for. mods is the list expected from it, and missing holds the asked names
// that have no usable folder.
struct RestoreCase {
    const char* title;
    std::vector<std::string> names;
    std::vector<Mod> mods;
    std::vector<std::string> missing;
};

void PrintTo(const RestoreCase& item, std::ostream* out) { *out << item.title; }

class Restore : public ::testing::TestWithParam<RestoreCase> { };

// Folders Hats, boots and Capes, whatever Mods.ini said before.
TEST_P(Restore, SwitchesOnExactlyTheNamesInTheirOrder)
{
    const RestoreCase& item = GetParam();
    TemporaryFolder game;
    for (const char* name : { "Mods/Hats", "Mods/boots", "Mods/Capes", "Mods/.hidden" })
        game.folder(name);
    // Capes is on and Gone is listed beforehand, so a result that carried anything over from the
    // old file would fail.
    game.write("KelvaneData/Mods.ini", "[Mods]\nEnabled=Capes\nEnabled=Gone\n");
    RestoredMods restored = restoredMods(game.path(), item.names);
    EXPECT_EQ(restored.mods, item.mods);
    EXPECT_EQ(restored.missing, item.missing);
}

// Unlike in modList, a name without a folder does not stay in the list but goes into missing, in
// the order asked. That includes .hidden, whose folder exists. Mods that were not asked for
// follow, switched off and sorted ignoring case, as in boots, Capes, Hats.
INSTANTIATE_TEST_SUITE_P(Sets, Restore,
    ::testing::Values(RestoreCase { "in_order", { "Hats", "boots" },
                          { { "Hats", true, false }, { "boots", true, false }, { "Capes", false, false } }, {} },
        RestoreCase { "other_case_takes_the_folders_spelling", { "BOOTS", "hats" },
            { { "boots", true, false }, { "Hats", true, false }, { "Capes", false, false } }, {} },
        RestoreCase { "twice_counts_once", { "Hats", "HATS", "Hats" },
            { { "Hats", true, false }, { "boots", false, false }, { "Capes", false, false } }, {} },
        RestoreCase { "missing_left_out_and_named", { "Hats", "Gone", "Lost", ".hidden" },
            { { "Hats", true, false }, { "boots", false, false }, { "Capes", false, false } },
            { "Gone", "Lost", ".hidden" } },
        RestoreCase { "empty_switches_everything_off", {},
            { { "boots", false, false }, { "Capes", false, false }, { "Hats", false, false } }, {} }),
    [](const ::testing::TestParamInfo<RestoreCase>& info) { return std::string(info.param.title); });

TEST(ModSetTexts, NameTheMissingModsInOrder)
{
    // These texts join the names with commas alone, without the "and" that missingText uses.
    EXPECT_EQ(neededModsText("Slot 2", { "Hats", "Boots" }),
        "Slot 2 needs mods that are not in the Mods folder: Hats, Boots.");
    EXPECT_EQ(usedWithoutText("Travel", { "Hats" }),
        "The set Travel is on without the mods that are not in the Mods folder: Hats.");
}

// Every name a player can type comes back exactly, and its file stays in the sets' folder, visible.
TEST(ModSets, AnyNameRoundTripsAndStaysInItsFolder)
{
    TemporaryFolder game;
    std::string longCyrillic;
    // Each letter takes two bytes in UTF-8, so the name has 600 bytes and cannot be used as a file
    // name unshortened.
    for (int index = 0; index < 300; ++index)
        longCyrillic += "Я";
    // The two names of 300 characters differ only in the last one, so shortening must still keep
    // them apart or the second would replace the first. The 100 slashes cannot stand in a file
    // name, and as %2F they would bring that name to 150 + 300 = 450 bytes. %41 must come back as
    // typed, not decoded to A.
    const std::vector<std::string> names = { longCyrillic, "a/b", "..", ".", " spaced out ", "Моды для похода",
        std::string(300, 'x'), std::string(299, 'x') + "y", std::string(150, 'z') + std::string(100, '/'), "100%",
        "%41", "~", "semi;colon", "line\nbreak", "Tab\t", "[Set]", "Name=Other" };
    for (const std::string& name : names) {
        // The set named .. gets a different mod, so a mix-up with another set shows in its
        // contents.
        ASSERT_EQ(saveModSet(game.path(), name, { name == ".." ? "Up" : "Hats", "Boots" }), std::nullopt) << name;
    }
    std::vector<std::string> listed;
    for (const ModSet& set : modSets(game.path())) {
        listed.push_back(set.name);
        EXPECT_EQ(set.file.parent_path(), modSetsURL(game.path())) << set.name;
        EXPECT_FALSE(set.file.filename().string().starts_with('.')) << set.name;
        // 255 bytes is the usual limit for one file name on Linux file systems.
        EXPECT_LE(set.file.filename().string().size(), 255u) << set.name;
        EXPECT_EQ(set.mods, (std::vector<std::string> { set.name == ".." ? "Up" : "Hats", "Boots" })) << set.name;
    }
    // modSets returns the sets in its own order, so both lists are put into byte order before they
    // are compared.
    std::vector<std::string> sorted = names;
    std::sort(listed.begin(), listed.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(listed, sorted);
    // An exact count also shows that saving leaves no extra file behind and that no two names
    // share one.
    EXPECT_EQ(testing::tree(game.path()).size(), names.size() + 2) << "KelvaneData/, ModSets/ and the sets";
    for (const std::string& name : names)
        EXPECT_EQ(findModSet(game.path(), name)->name, name);
    // \xD0 opens a two-byte sequence and is never followed by its second byte here, so the name is
    // refused.
    EXPECT_EQ(saveModSet(game.path(), std::string(120, '\xD0'), {})->text, "A set's name must be UTF-8 text.");
}

TEST(ModSets, ANameUsedIgnoringCaseIsReplacedWithTheNewSpelling)
{
    TemporaryFolder game;
    ASSERT_EQ(saveModSet(game.path(), "Travel", { "Hats" }), std::nullopt);
    ASSERT_EQ(saveModSet(game.path(), "Zoo", {}), std::nullopt);
    // The new list replaces the old one whole, and the set takes the spelling used last.
    ASSERT_EQ(saveModSet(game.path(), "TRAVEL", { "Boots", "Hats" }), std::nullopt);
    std::vector<ModSet> sets = modSets(game.path());
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].name, "TRAVEL");
    EXPECT_EQ(sets[0].mods, (std::vector<std::string> { "Boots", "Hats" }));
    EXPECT_EQ(sets[1].name, "Zoo");
    EXPECT_EQ(sets[1].mods, std::vector<std::string> {});
    EXPECT_EQ(findModSet(game.path(), "travel")->name, "TRAVEL");

    EXPECT_EQ(deleteModSet(game.path(), "travel"), std::nullopt);
    // The message repeats the name as it was asked for, not the spelling it was saved under.
    EXPECT_EQ(deleteModSet(game.path(), "travel")->text, "There is no set named travel.");
    EXPECT_EQ(modSets(game.path()).size(), 1u);
    EXPECT_EQ(saveModSet(game.path(), "", {})->text, "A set needs a name.");
}

// Sorted as the mod list sorts names; a Mods.ini copied in by hand is a set named after its file, and
// what is not a set is passed over.
TEST(ModSets, ListingSortsAndPassesOverWhatIsNoSet)
{
    TemporaryFolder game;
    for (const char* name : { "beta", "Alpha", "gamma" })
        ASSERT_EQ(saveModSet(game.path(), name, {}), std::nullopt);
    // %20 in the file name is read as a space, which gives the set name Copied In.
    game.write("KelvaneData/ModSets/Copied%20In.ini", "[Mods]\nEnabled=Hats\n");
    game.write("KelvaneData/ModSets/.hidden.ini", "[Mods]\n");
    game.write("KelvaneData/ModSets/notes.txt", "");
    // A lone \xE9 is not valid UTF-8, so the file is passed over although it has a Mods section.
    game.write("KelvaneData/ModSets/latin.ini", "[Mods]\nEnabled=\xE9\n");
    game.folder("KelvaneData/ModSets/Folder.ini");
    std::vector<std::string> names;
    for (const ModSet& set : modSets(game.path()))
        names.push_back(set.name);
    EXPECT_EQ(names, (std::vector<std::string> { "Alpha", "beta", "Copied In", "gamma" }));
    EXPECT_EQ(findModSet(game.path(), "copied in")->mods, std::vector<std::string> { "Hats" });
}

TEST(LastGoodMods, RecordedAsGivenAndNoneUntilThen)
{
    TemporaryFolder game;
    EXPECT_EQ(lastGoodMods(game.path()), std::nullopt);
    ASSERT_EQ(recordLastGoodMods(game.path(), {}), std::nullopt);
    // An empty record differs from no record: a good start without mods is remembered as an empty
    // list.
    EXPECT_EQ(lastGoodMods(game.path()), std::vector<std::string> {});
    ASSERT_EQ(recordLastGoodMods(game.path(), { "Hats", "Boots" }), std::nullopt);
    EXPECT_EQ(lastGoodMods(game.path()), (std::vector<std::string> { "Hats", "Boots" }));
    EXPECT_EQ(lastGoodModsURL(game.path()).parent_path(), game / "KelvaneData");
    // A plain file takes the place of the game folder, so nothing can be created below it and
    // recording has to report a failure.
    game.write("KelvaneData/blocker", "");
    EXPECT_NE(recordLastGoodMods(game / "KelvaneData/blocker", { "Hats" }), std::nullopt);
}

} // namespace
} // namespace kelvane
