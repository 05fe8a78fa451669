/*
 * Runs the launcher's modes for slot mods, saved mod sets and the last good mods on a temporary
 * game folder, and checks the exact output, the exit status and what becomes of Mods.ini. A table
 * row goes through one parameterized test: the common folder is built, the row's fixture adds to
 * it or overwrites it, the launcher runs and the results are compared. The two longer tests carry
 * state from one launcher run to the next, so their steps depend on their order.
 */
#include "core/mods/last_good_mods.h"
#include "core/mods/mod_sets.h"
#include "run_launcher.h"
#include "temporary_folder.h"

#include <functional>
#include <gtest/gtest.h>

namespace kelvane {
namespace {

using testing::TemporaryFolder;

// Packs the number into four bytes, lowest first: 5 becomes 05 00 00 00. The cast to unsigned
// makes a negative number shift in zeros.
std::string integer(std::int32_t value)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF));
    return bytes;
}

// Builds the start of a save: a length byte 6 and the six letters it counts, then 5, the number of
// mods, and each name behind its own length byte. Boots and Hats give 7 + 4 + 4 + 6 + 5 = 26
// bytes. A name's length must fit in one byte.
std::string header(std::vector<std::string> mods)
{
    std::string bytes = "\x06KV1SAV" + integer(5) + integer(static_cast<std::int32_t>(mods.size()));
    for (const std::string& mod : mods)
        bytes += static_cast<char>(mod.size()) + mod;
    return bytes;
}

// Ends after the number 2, with no list of mods; using such a slot is expected to switch every mod
// off.
const std::string legacy = "\x06KV1SAV" + integer(2);

// A game with the mods Hats, Boots and Capes, Capes switched on beside another section, and a slot file or
// a saved set as the row wants.
const std::string startIni = "[Core]\nKey=1\n\n[Mods]\nEnabled=Capes\n";

struct ModeCase {
    const char* title;
    // Without the game folder, which the test inserts after the first word.
    std::vector<std::string> words;
    std::function<void(const TemporaryFolder&)> fixture;
    std::string out;
    int status = 0;
    // A row that leaves this out asserts that Mods.ini is byte for byte as it started.
    std::string iniAfter = startIni; // Mods.ini once the mode is done
};

void PrintTo(const ModeCase& item, std::ostream* out) { *out << item.title; }

class ModSetModes : public ::testing::TestWithParam<ModeCase> { };

TEST_P(ModSetModes, PrintAndWriteExactly)
{
    const ModeCase& item = GetParam();
    TemporaryFolder game;
    for (const char* mod : { "Mods/Hats", "Mods/Boots", "Mods/Capes" })
        game.folder(mod);
    game.write("KelvaneData/Mods.ini", startIni);
    // Calling an empty std::function throws, hence the check. The fixture runs after Mods.ini is
    // written, so a row can replace that file.
    if (item.fixture)
        item.fixture(game);
    std::vector<std::string> words = item.words;
    // The words --mod-set, use, travel become --mod-set, the folder, use, travel.
    words.insert(words.begin() + 1, game.path().string());
    auto result = testing::runLauncher(words);
    EXPECT_EQ(result.out, item.out);
    // Holds for the failing rows too: their FAIL line is expected on standard output.
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, item.status);
    std::ifstream in(game / "KelvaneData/Mods.ini", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), item.iniAfter);
}

auto file(std::string relative, std::string contents)
{
    // Captures by copy, because the lambda runs long after the arguments are gone.
    return [=](const TemporaryFolder& folder) { folder.write(relative, contents); };
}

auto savedSet(std::string name, std::vector<std::string> mods)
{
    // A failed ASSERT_EQ leaves only this lambda, not the test that called it. Saving directly
    // lets a set name mods without a folder, such as Gone.
    return [=](const TemporaryFolder& game) { ASSERT_EQ(saveModSet(game.path(), name, mods), std::nullopt); };
}

// With "Enabled=Capes\n" this equals startIni; with an empty string the section heading stays and
// no mod is on.
const std::string iniWith(const std::string& entries) { return "[Core]\nKey=1\n\n[Mods]\n" + entries; }

std::string caseName(const ::testing::TestParamInfo<ModeCase>& info) { return info.param.title; }

// Slots count from 1 and save files from 0, so slot 2 is save1. The order of the mods comes from
// the save, but their spelling from the folders: hats is written as Hats. One missing mod stops
// the whole change, and only the missing ones are named.
INSTANTIATE_TEST_SUITE_P(UseSlotMods, ModSetModes,
    ::testing::Values(
        ModeCase { "present", { "--use-slot-mods", "2" }, file("Save/save1.kv1sav", header({ "Boots", "Hats" })),
            "OK\n", 0, iniWith("Enabled=Boots\nEnabled=Hats\n") },
        ModeCase { "other_case", { "--use-slot-mods", "1" }, file("Save/save0.kv1sav", header({ "hats", "BOOTS" })),
            "OK\n", 0, iniWith("Enabled=Hats\nEnabled=Boots\n") },
        ModeCase { "missing_changes_nothing", { "--use-slot-mods", "2" },
            file("Save/save1.kv1sav", header({ "Hats", "Gone", "Lost" })),
            "FAIL Slot 2 needs mods that are not in the Mods folder: Gone, Lost.\n", 1 },
        ModeCase { "legacy_switches_all_off", { "--use-slot-mods", "3" }, file("Save/save2.kv1sav", legacy), "OK\n", 0,
            iniWith("") },
        ModeCase { "no_save", { "--use-slot-mods", "4" }, {}, "FAIL Slot 4 has no save.\n", 1 },
        ModeCase { "unreadable", { "--use-slot-mods", "1" }, file("Save/save0.kv1sav", "garbage"),
            "FAIL Slot 1 cannot be read.\n", 1 }),
    caseName);

// Unlike a slot, a set with missing mods is still used: the rest go on, the missing are named and
// the status is 0. Set names match in any case, so travel finds Travel.
INSTANTIATE_TEST_SUITE_P(ModSet, ModSetModes,
    ::testing::Values(ModeCase { "use", { "--mod-set", "use", "travel" }, savedSet("Travel", { "Hats", "Boots" }),
                          "OK\n", 0, iniWith("Enabled=Hats\nEnabled=Boots\n") },
        ModeCase { "use_without_gone_mods", { "--mod-set", "use", "Travel" },
            savedSet("Travel", { "Gone", "Hats", "Lost" }),
            "The set Travel is on without the mods that are not in the Mods folder: Gone, Lost.\n", 0,
            iniWith("Enabled=Hats\n") },
        ModeCase { "use_absent", { "--mod-set", "use", "Travel" }, {}, "FAIL There is no set named Travel.\n", 1 },
        ModeCase {
            "delete_absent", { "--mod-set", "delete", "Travel" }, {}, "FAIL There is no set named Travel.\n", 1 },
        ModeCase { "save_no_name", { "--mod-set", "save", "" }, {}, "FAIL A set needs a name.\n", 1 },
        // Mods.ini unreadable as text: nothing switched on to save, and nothing rewritten.
        ModeCase { "use_keeps_a_mods_ini_that_is_not_utf8", { "--mod-set", "use", "Travel" },
            [](const TemporaryFolder& game) {
                savedSet("Travel", { "Hats" })(game);
                // The byte 0xFF never occurs in UTF-8, so this file cannot be read as text.
                game.write("KelvaneData/Mods.ini", "[Mods]\nEnabled=\xFF\n");
            },
            "FAIL Could not save the mod list: Mods.ini is not UTF-8 text\n", 1, "[Mods]\nEnabled=\xFF\n" }),
    caseName);

// Saved, listed, replaced without asking (a script cannot answer), used and deleted, by any name.
TEST(ModSetModes, SavedListedUsedAndDeleted)
{
    TemporaryFolder game;
    for (const char* mod : { "Mods/Hats", "Mods/Boots" })
        game.folder(mod);
    // The lower-case boots is deliberate: the saved set must hold the folder's spelling, Boots.
    game.write("KelvaneData/Mods.ini", "[Mods]\nEnabled=Hats\nEnabled=boots\n");
    std::string gameDir = game.path().string();
    // Longer than the 255 bytes that common file systems allow for one file name.
    const std::string longName(300, 'n');
    for (const std::string& name : { std::string("b/../../x"), std::string(".."), std::string(" Spaced "),
             std::string("Поход"), longName, std::string("alpha") })
        EXPECT_EQ(testing::runLauncher({ "--mod-set", gameDir, "save", name }).out, "OK\n") << name;
    auto listing = testing::runLauncher({ "--mod-sets", gameDir });
    // The expected order is that of the bytes: space, dot, a, b, n, then the Cyrillic letters.
    EXPECT_EQ(listing.out, " Spaced \n..\nalpha\nb/../../x\n" + longName + "\nПоход\n");
    EXPECT_EQ(listing.status, 0);
    // The name b/../../x must not act as a path and leave a file here.
    EXPECT_FALSE(std::filesystem::exists(game / "x.ini"));
    EXPECT_EQ(findModSet(game.path(), "Поход")->mods, (std::vector<std::string> { "Hats", "Boots" }));

    game.write("KelvaneData/Mods.ini", "[Mods]\nEnabled=Boots\n");
    // ALPHA replaces alpha and its spelling, and now holds Boots alone.
    EXPECT_EQ(testing::runLauncher({ "--mod-set", gameDir, "save", "ALPHA" }).out, "OK\n");
    // This set was saved while both mods were on, so using it brings Hats back.
    EXPECT_EQ(testing::runLauncher({ "--mod-set", gameDir, "use", longName }).out, "OK\n");
    EXPECT_EQ(testing::runLauncher({ "--mods-ini", (game / "KelvaneData/Mods.ini").string() }).out, "Hats|Boots\n");
    EXPECT_EQ(testing::runLauncher({ "--mod-set", gameDir, "delete", "b/../../x" }).out, "OK\n");
    EXPECT_EQ(testing::runLauncher({ "--mod-set", gameDir, "delete", ".." }).out, "OK\n");
    EXPECT_EQ(testing::runLauncher({ "--mod-sets", gameDir }).out, " Spaced \nALPHA\n" + longName + "\nПоход\n");
    EXPECT_EQ(findModSet(game.path(), "alpha")->mods, std::vector<std::string> { "Boots" });
}

TEST(ModSetModes, LastGoodModsAndTheWordRules)
{
    TemporaryFolder game;
    std::string gameDir = game.path().string();
    // Three results are told apart: nothing recorded prints nothing, an empty record prints a
    // dash, and a list prints its names.
    EXPECT_EQ(testing::runLauncher({ "--last-good-mods", gameDir }).out, "");
    ASSERT_EQ(recordLastGoodMods(game.path(), {}), std::nullopt);
    EXPECT_EQ(testing::runLauncher({ "--last-good-mods", gameDir }).out, "-\n");
    ASSERT_EQ(recordLastGoodMods(game.path(), { "Hats", "Boots" }), std::nullopt);
    auto result = testing::runLauncher({ "--last-good-mods", gameDir });
    EXPECT_EQ(result.out, "Hats|Boots\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(testing::runLauncher({ "--mod-sets", gameDir }).out, "");

    for (const std::vector<std::string>& words :
        std::vector<std::vector<std::string>> { { "--use-slot-mods", gameDir }, { "--use-slot-mods", gameDir, "two" },
            { "--use-slot-mods", gameDir, "-1" }, { "--mod-set", gameDir, "rename", "x" },
            { "--mod-set", gameDir, "use" }, { "--mod-sets" }, { "--last-good-mods", gameDir, "x" } }) {
        auto refused = testing::runLauncher(words);
        EXPECT_EQ(refused.status, 2) << words[0] << " " << words.size();
        EXPECT_EQ(refused.out, "");
        // The search for --mod-set also catches --mod-sets, which begins with it.
        EXPECT_FALSE(refused.err.find("--mod-set") != std::string::npos
            || refused.err.find("--use-slot-mods") != std::string::npos)
            << "not in the usage text";
    }
}

} // namespace
} // namespace kelvane
