/*
 * Checks modOverrides, which tells for a mod how many of its files a mod further down the list
 * also provides, and which mods win them. A table case is written to disk as real mod folders,
 * turned into a list in the same order, walked by scanMods and handed to modOverrides. Files are
 * the same when their whole paths below the mod match, ignoring case and normalization form.
 */
#include "core/mods/mod_overrides.h"
#include "core/mods/mods_scan.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

using testing::TemporaryFolder;

// Each case: the files of each mod (list order, all switched on unless marked), and the expected overrides.
struct OverrideCase {
    const char* title;
    std::vector<std::pair<std::string, std::vector<std::string>>> mods; // "-" before a name: switched off
    // A mod that loses no file has no element here, so an empty vector means no overrides.
    std::vector<ModOverride> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the title in place of the raw
// bytes of the case.
void PrintTo(const OverrideCase& item, std::ostream* out) { *out << item.title; }

class Overrides : public ::testing::TestWithParam<OverrideCase> { };

TEST_P(Overrides, CountTheFilesALowerModAlsoProvides)
{
    TemporaryFolder game;
    game.folder("System");
    std::vector<Mod> list;
    for (const auto& [name, files] : GetParam().mods) {
        bool off = name.starts_with('-');
        std::string folder = off ? name.substr(1) : name;
        game.folder("Mods/" + folder);
        for (const std::string& file : files)
            game.write("Mods/" + folder + "/" + file, "x");
        // The folder was just created, so the missing flag is false even for a mod that is
        // switched off.
        list.push_back({ folder, !off, false });
    }
    EXPECT_EQ(modOverrides(scanMods(game.path(), list)), GetParam().expected);
}

// In the_lowest_provider_is_the_winner, x.u is in A, B and C, so C wins it, and y.u is in A and D,
// so D wins it. A therefore loses 2 files to C and D, and B loses 1 to C, though B itself stands
// below A.
INSTANTIATE_TEST_SUITE_P(Table, Overrides,
    ::testing::Values(OverrideCase { "no_shared_files", { { "A", { "System/a.u" } }, { "B", { "System/b.u" } } }, {} },
        OverrideCase { "lower_wins", { { "A", { "System/x.u", "System/a.u" } }, { "B", { "System/x.u" } } },
            { { "A", 1, { "B" } } } },
        OverrideCase { "case_is_ignored",
            { { "A", { "System/Hat.u", "Textures/\u00C9t\u00E9.utx" } },
                { "B", { "system/HAT.U", "textures/E\u0301TE\u0301.UTX" } } },
            { { "A", 2, { "B" } } } },
        OverrideCase { "the_lowest_provider_is_the_winner",
            { { "A", { "System/x.u", "System/y.u" } }, { "B", { "System/x.u" } }, { "C", { "System/x.u" } },
                { "D", { "System/y.u" } } },
            { { "A", 2, { "C", "D" } }, { "B", 1, { "C" } } } },
        OverrideCase { "switched_off_mods_win_nothing", { { "A", { "System/x.u" } }, { "-B", { "System/x.u" } } }, {} },
        OverrideCase { "same_name_in_other_folders_is_another_file",
            { { "A", { "System/x.u", "Maps/x.u" } }, { "B", { "Extra/System/x.u" } } }, {} },
        // The engine never looks up a mod's top-level files, and hidden files are not the mod's.
        OverrideCase { "top_level_and_hidden_files_do_not_count",
            { { "A", { "readme.txt", "System/.x.u" } }, { "B", { "readme.txt", "System/.x.u" } } }, {} }),
    [](const auto& info) { return std::string(info.param.title); });

TEST(Overrides, MissingModsAndLinksProvideNothing)
{
    TemporaryFolder game;
    game.write("Mods/A/System/x.u", "x");
    game.write("Elsewhere/System/x.u", "x");
    std::filesystem::create_directory_symlink(game / "Elsewhere", game / "Mods/Linked");
    game.folder("Mods/B/System");
    // B stands below A in the list, so a followed link would count as an override of A's x.u.
    std::filesystem::create_symlink(game / "Mods/A/System/x.u", game / "Mods/B/System/x.u");
    EXPECT_EQ(modOverrides(scanMods(game.path(),
                  { { "A", true, false }, { "Gone", true, true }, { "Linked", true, false }, { "B", true, false } })),
        std::vector<ModOverride> {});
}

} // namespace
} // namespace kelvane
