/*
 * Runs the launcher's --pad-reset and --remove-game modes on small game folders and checks both
 * what they print and what is left on disk. Each ModeCase carries a fixture that builds the
 * folder, the words to run, the expected output and a check of the result; the one parameterized
 * test takes them in that order in a fresh temporary folder. Cases about missing rights go through
 * setpriv when the tests run as root.
 */
#include "folder_listing.h"
#include "game_folder.h"
#include "run_launcher.h"
#include "temporary_folder.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kelvane {
namespace {

namespace fs = std::filesystem;

// The same number is written out in the setpriv words in run, so the two have to change together.
constexpr uid_t nobody = 65534;

// Asks about the entry itself without following links, so a link whose target is gone still counts
// as present.
bool present(const fs::path& path) { return fs::symlink_status(path).type() != fs::file_type::not_found; }

// A missing file reads as an empty string, so comparing with text that is not empty also proves
// that the file is there.
std::string contents(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

// Root may write anywhere, so a case about rights that are missing runs as nobody when the tests run as
// root, on the parts of the fixture handed to nobody with this.
void giveToNobody(const fs::path& path)
{
    if (::geteuid() == 0)
        (void)::lchown(path.c_str(), nobody, nobody);
}

// Replaces the first {root} only: with the root /tmp/t, "{root}/game" becomes "/tmp/t/game". The 6
// is the length of the placeholder.
std::string withRoot(std::string text, const fs::path& root)
{
    if (auto at = text.find("{root}"); at != std::string::npos)
        text.replace(at, 6, root.string());
    return text;
}

testing::LauncherResult run(const testing::TemporaryFolder& root, std::vector<std::string> words, bool unprivileged)
{
    for (std::string& word : words)
        word = withRoot(word, root.path());
    if (!unprivileged || ::geteuid() != 0)
        return testing::runLauncher(words);
    // Lets the other user enter the temporary folder and read it, but not write to it.
    fs::permissions(root.path(), fs::perms(0755));
    // Put in front of the launcher's own words, so setpriv takes the options and then starts the
    // launcher with the rest. Clearing the groups keeps root's supplementary groups from granting
    // access.
    words.insert(words.begin(), { "--reuid=65534", "--regid=65534", "--clear-groups", KELVANE_LAUNCHER_PATH });
    return testing::runLauncherWith({ words, "/usr/bin/setpriv" });
}

struct ModeCase {
    // Becomes part of the test's name, so it must be unique within its suite and hold only
    // letters, digits and underscores.
    std::string name;
    std::vector<std::string> words; // "{root}" stands for the fixture's folder
    std::function<void(const testing::TemporaryFolder&)> fixture;
    std::string out;
    int status;
    std::function<void(const fs::path&)> check;
    bool unprivileged = false;
    friend void PrintTo(const ModeCase& item, std::ostream* out) { *out << item.name; }
};

class MaintenanceMode : public ::testing::TestWithParam<ModeCase> { };

TEST_P(MaintenanceMode, PrintsAndLeavesTheFolderAsExpected)
{
    testing::TemporaryFolder root;
    GetParam().fixture(root);
    auto result = run(root, GetParam().words, GetParam().unprivileged);
    EXPECT_EQ(result.out, withRoot(GetParam().out, root.path()));
    // Holds for the failing cases too: their FAIL line is expected on standard output.
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, GetParam().status);
    GetParam().check(root.path());
}

// --pad-reset

const std::string defUser = "[Engine.Input]\r\nJoyX=\xE9\r\nAim=Mouse\r\njoyY=2\r\n";
// Both joy lines are gone, whatever their case, and the other lines keep their CRLF endings. With
// the one gamepadbindingssaved line of Default.ini that makes the 3 the cases expect.
const std::string defUserReset = "[Engine.Input]\r\nAim=Mouse\r\n";
// The byte FF is never valid in UTF-8 and the last line has no line break; both have to come
// through a reset unchanged.
const std::string defaultIni = "[ kelvane ]\ngamepadbindingssaved = True\nVolume=\xFF";
const std::string defaultIniReset = "[ kelvane ]\nVolume=\xFF";

void gamepadSettings(const testing::TemporaryFolder& root)
{
    root.write("game/KelvaneData/DefUser.ini", defUser);
    root.write("game/KelvaneData/Default.ini", defaultIni);
}

std::function<void(const fs::path&)> settingsAre(std::string user, std::string defaults)
{
    return [=](const fs::path& root) {
        EXPECT_EQ(contents(root / "game/KelvaneData/DefUser.ini"), user);
        EXPECT_EQ(contents(root / "game/KelvaneData/Default.ini"), defaults);
        // Exactly the two settings files may be there, so a leftover temporary file fails the
        // case.
        EXPECT_EQ(std::distance(fs::directory_iterator(root / "game/KelvaneData"), {}), 2);
    };
}

INSTANTIATE_TEST_SUITE_P(PadReset, MaintenanceMode,
    ::testing::Values(ModeCase { "CountsAndChangesNothing", { "--pad-reset", "{root}/game" }, gamepadSettings, "3\n", 0,
                          settingsAre(defUser, defaultIni) },
        ModeCase { "ResetRemovesThem", { "--pad-reset", "{root}/game", "reset" }, gamepadSettings, "3\n", 0,
            settingsAre(defUserReset, defaultIniReset) },
        ModeCase { "NothingLeft", { "--pad-reset", "{root}/game", "reset" },
            [](const auto& root) {
                root.write("game/KelvaneData/DefUser.ini", defUserReset);
                root.write("game/KelvaneData/Default.ini", defaultIniReset);
            },
            "0\n", 0, settingsAre(defUserReset, defaultIniReset) },
        ModeCase { "NoGame", { "--pad-reset", "{root}/absent", "reset" }, [](const auto&) {}, "0\n", 0,
            [](const fs::path& root) { EXPECT_FALSE(present(root / "absent")); } },
        ModeCase { "UnwritableSettingsStayWhole", { "--pad-reset", "{root}/game", "reset" },
            [](const auto& root) {
                gamepadSettings(root);
                // No entry can be created, renamed or removed in this folder now. The mode still
                // prints the count and exits with 0, but both files must be whole.
                fs::permissions(root / "game/KelvaneData", fs::perms(0555));
            },
            "3\n", 0, settingsAre(defUser, defaultIni), true }),
    [](const auto& info) { return info.param.name; });

// --remove-game

void gameFolder(const testing::TemporaryFolder& root) { testing::GameFolder::write(root); }

std::function<void(const fs::path&)> gameHolds(std::vector<std::string> names)
{
    return [=](const fs::path& root) {
        // The comparison depends on order: the expected names are in byte order, with capitals
        // before small letters.
        EXPECT_EQ(testing::names(root / "game"), names);
        // Shows that the removal did not reach beyond the game folder.
        EXPECT_EQ(contents(root / "outside/letter.txt"), "mine");
    };
}

const std::vector<std::string> everythingButMarkers { ".hidden", "Elsewhere", "MODS", "Save", "System", "kelvanedata",
    "readme.txt" };

// Makes Bin the one obstacle: nobody gets the game folder and several entries, but Bin stays
// read-only. The case expects .hidden gone and Zzz.txt still there, so removal goes by name and
// stops at the first failure.
void unremovableFolder(const testing::TemporaryFolder& root)
{
    gameFolder(root);
    root.write("game/Bin/x.dll", "x");
    root.write("game/Zzz.txt", "z");
    giveToNobody(root / "game");
    for (const char* name : { ".kv1-installed", ".kv1-installing", ".hidden", "Zzz.txt", "Elsewhere" })
        giveToNobody(root / "game" / name);
    fs::permissions(root / "game/Bin", fs::perms(0555));
}

// A tree deeper than a path can name, made one open folder at a time.
void deepTree(const testing::TemporaryFolder& root)
{
    gameFolder(root);
    int folder = ::open(root.folder("game/System/Deep").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Each level adds "d/", so 18000 levels make about 36000 characters, far beyond Linux's path
    // limit of 4096. Working from the open parent avoids long paths, and closing it at each step
    // keeps at most two levels open.
    for (int level = 0; level < 18000 && folder >= 0; ++level) {
        (void)::mkdirat(folder, "d", 0755);
        int inner = ::openat(folder, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        folder = inner;
    }
    // A level that could not be made or opened leaves -1 here, so a tree that is too shallow can't
    // pass for a deep one.
    ASSERT_GE(folder, 0);
    ::close(::openat(folder, "bottom", O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    ::close(folder);
}

// With keep, MODS, Save and kelvanedata survive; with all, the folder itself goes too. A folder
// that is absent counts as removed and gives OK.
INSTANTIATE_TEST_SUITE_P(RemoveGame, MaintenanceMode,
    ::testing::Values(ModeCase { "KeepLeavesTheUsersFolders", { "--remove-game", "{root}/game", "keep" }, gameFolder,
                          "OK\n", 0, gameHolds({ "MODS", "Save", "kelvanedata" }) },
        ModeCase { "AllDeletesTheFolder", { "--remove-game", "{root}/game", "all" }, gameFolder, "OK\n", 0,
            [](const fs::path& root) {
                EXPECT_FALSE(present(root / "game"));
                EXPECT_EQ(contents(root / "outside/letter.txt"), "mine");
            } },
        ModeCase { "FailAfterMarkerKeep", { "--remove-game", "{root}/game", "keep", "fail-after-marker" }, gameFolder,
            "FAIL Simulated()\n", 1, gameHolds(everythingButMarkers) },
        ModeCase { "FailAfterMarkerAll", { "--remove-game", "{root}/game", "all", "fail-after-marker" }, gameFolder,
            "FAIL Simulated()\n", 1, gameHolds(everythingButMarkers) },
        ModeCase { "AllOfADeepTree", { "--remove-game", "{root}/game", "all" }, deepTree, "OK\n", 0,
            [](const fs::path& root) { EXPECT_FALSE(present(root / "game")); } },
        // The root is resolved once; what follows goes through the folder opened, not through the link again.
        ModeCase { "ThroughALinkAndBack", { "--remove-game", "{root}/link/System/..", "keep" },
            [](const auto& root) {
                gameFolder(root);
                // Sorts after System, so it is still to be removed when System is gone. By then
                // link/System/.. no longer resolves, and only the folder opened at the start still
                // leads to this file.
                root.write("game/Zzz.txt", "z");
                fs::create_directory_symlink(root / "game", root / "link");
            },
            "OK\n", 0, gameHolds({ "MODS", "Save", "kelvanedata" }) },
        ModeCase { "AllThroughALinkAndBack", { "--remove-game", "{root}/link/System/..", "all" },
            [](const auto& root) {
                // Here the game folder itself would have to go, and its path ends in "..". The
                // case expects a failure that names the path as it was given, with the markers
                // already gone and all else in place.
                gameFolder(root);
                fs::create_directory_symlink(root / "game", root / "link");
            },
            "FAIL {root}/link/System/..: Invalid argument\n", 1, gameHolds(everythingButMarkers) },
        ModeCase { "NoFolder", { "--remove-game", "{root}/absent", "keep" }, [](const auto&) {}, "OK\n", 0,
            [](const fs::path&) {} },
        ModeCase { "RootThatIsAFile", { "--remove-game", "{root}/game", "keep" },
            [](const auto& root) { root.write("game", "x"); }, "FAIL {root}/game: Not a directory\n", 1,
            [](const fs::path& root) { EXPECT_EQ(contents(root / "game"), "x"); } },
        ModeCase { "AnEntryThatCannotGo", { "--remove-game", "{root}/game", "keep" }, unremovableFolder,
            "FAIL {root}/game/Bin/x.dll: Permission denied\n", 1,
            gameHolds({ "Bin", "Elsewhere", "MODS", "Save", "System", "Zzz.txt", "kelvanedata", "readme.txt" }), true },
        ModeCase { "AnEntryDeepInsideThatCannotGo", { "--remove-game", "{root}/game", "keep" },
            [](const auto& root) {
                gameFolder(root);
                root.write("game/Bin/a/b/x.dll", "x");
                // The empty name stands for the game folder itself. All folders down to b belong
                // to nobody, so the read-only mode of b is the only thing in the way, and the
                // message has to name the file by its full path.
                for (const char* name :
                    { "", ".kv1-installed", ".kv1-installing", ".hidden", "Bin", "Bin/a", "Bin/a/b" })
                    giveToNobody(root / "game" / name);
                fs::permissions(root / "game/Bin/a/b", fs::perms(0555));
            },
            "FAIL {root}/game/Bin/a/b/x.dll: Permission denied\n", 1,
            gameHolds({ "Bin", "Elsewhere", "MODS", "Save", "System", "kelvanedata", "readme.txt" }), true },
        ModeCase { "AMarkerThatCannotGo", { "--remove-game", "{root}/game", "all" },
            [](const auto& root) {
                gameFolder(root);
                // The markers go first, so when the first of them can't be removed, nothing else
                // may be touched, even with all.
                fs::permissions(root / "game", fs::perms(0555));
            },
            "FAIL {root}/game/.kv1-installed: Permission denied\n", 1,
            gameHolds({ ".hidden", ".kv1-installed", ".kv1-installing", "Elsewhere", "MODS", "Save", "System",
                "kelvanedata", "readme.txt" }),
            true }),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace kelvane
