/*
 * Pins the paths of the game's data, saves, settings, logs and mods, the reading of the install
 * marker, and the title and credits texts. The location tests compare with the temporary home in
 * testHome, which main creates and announces through HOME and the XDG variables before the tests
 * run. The parameterised marker tests work in the game folder under that home and remove it after
 * each case, while other marker tests pass a folder of their own.
 */
#include "core/game/game_title.h"
#include "core/game/install_marker.h"
#include "core/game/locations.h"
#include "core/system/platform.h"
#include "temporary_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>

// Points at a local variable of main and is null until main sets it, so it may be read inside
// tests but not during static initialisation.
extern kelvane::testing::TemporaryFolder* testHome;

namespace kelvane {
namespace {

TEST(Locations, FollowTheXdgFolders)
{
    const std::string root = testHome->path().string();
    EXPECT_EQ(home(), root);
    EXPECT_EQ(dataURL(), root + "/data/Kelvane");
    EXPECT_EQ(gameURL(), root + "/data/Kelvane/game");
    EXPECT_EQ(savesURL(), gameURL() / "Save");
    EXPECT_EQ(settingsURL(), gameURL() / "KelvaneData");
    EXPECT_EQ(logsURL(), gameURL() / "KelvaneData" / "logs");
    EXPECT_EQ(modsURL(), gameURL() / "Mods");
    EXPECT_EQ(modsIniURL(), gameURL() / "KelvaneData" / "Mods.ini");
    EXPECT_EQ(launchLogURL(), root + "/state/Kelvane/Kelvane.log");
}

TEST(Locations, XdgFolderFallsBackUnderTheHomeFolder)
{
    struct Case {
        const char* value;
        const char* folder;
    };
    // Only an absolute path is taken as given. Unset, empty and relative values fall back to the
    // default under the home folder, and so does ~/data, since no tilde is expanded.
    for (const Case& item : {
             Case { "/srv/ann/data", "/srv/ann/data" },
             Case { "/", "/" },
             Case { nullptr, "/home/ann/.local/share" },
             Case { "", "/home/ann/.local/share" },
             Case { "relative/data", "/home/ann/.local/share" },
             Case { "~/data", "/home/ann/.local/share" },
         }) {
        EXPECT_EQ(platform::xdgBaseFolder(item.value, "/home/ann", ".local/share"), item.folder)
            << (item.value ? item.value : "unset");
    }
}

TEST(Locations, WithoutTheVariablesTheDefaultXdgFoldersHold)
{
    // The values are copied because the pointers from getenv need not outlive the changes below.
    // main has set both variables, so neither pointer is null.
    std::string data = std::getenv("XDG_DATA_HOME"), state = std::getenv("XDG_STATE_HOME");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("XDG_STATE_HOME", "", 1);
    // EXPECT rather than ASSERT: a failed comparison still runs on to the lines that put both
    // variables back for later tests.
    EXPECT_EQ(platform::dataFolder("/home/ann"), "/home/ann/.local/share/Kelvane");
    EXPECT_EQ(platform::launchLogFile("/home/ann"), "/home/ann/.local/state/Kelvane/Kelvane.log");
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
}

TEST(Locations, HomeFallsBackToThePasswordDatabase)
{
    EXPECT_EQ(homeFrom("/Users/ann"), "/Users/ann");
    // Copied at once, as getpwuid returns static storage that a later lookup may overwrite.
    std::string database = getpwuid(getuid())->pw_dir;
    EXPECT_EQ(homeFrom(nullptr), database);
    EXPECT_EQ(homeFrom(""), database);
}

// Each case writes a marker (or none) in the installed game folder and reads it back.
struct MarkerCase {
    const char* title;
    std::optional<std::string> contents; // nothing: a folder in place of the file
    mode_t mode;
    bool installed;
    // An empty string means an edition line without a value; nothing means that no edition could
    // be read.
    std::optional<std::string> edition;
    // GoogleTest finds this by argument lookup and prints the title instead of the raw bytes of
    // the case.
    friend void PrintTo(const MarkerCase& item, std::ostream* out) { *out << item.title; }
};

class InstallMarker : public ::testing::TestWithParam<MarkerCase> {
protected:
    void TearDown() override
    {
        // The overloads that take an error code keep a missing marker or folder from throwing out
        // of the teardown. The whole game folder has to go, since InstallMarkerAbsent expects
        // isInstalled() to find nothing there.
        std::error_code error;
        std::filesystem::permissions(
            marker(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(gameURL(), error);
    }
    static std::filesystem::path marker() { return gameURL() / ".kv1-installed"; }
};

TEST_P(InstallMarker, GivesInstalledAndEdition)
{
    const MarkerCase& item = GetParam();
    std::filesystem::create_directories(gameURL());
    // write takes a path relative to the temporary folder, hence the conversion. The mode is set
    // afterwards, so that filling the marker does not depend on it.
    if (item.contents)
        testHome->write(std::filesystem::relative(marker(), testHome->path()).string(), *item.contents);
    else
        std::filesystem::create_directory(marker());
    ::chmod(marker().c_str(), item.mode);

    // Every case expects true, even for an unreadable marker or a folder in its place: the
    // marker's being there decides, not what it says.
    EXPECT_EQ(isInstalled(), item.installed);
    // Root reads a file of mode 000 all the same, so that case only holds for other users.
    if (::geteuid() != 0 || item.mode != 0) {
        EXPECT_EQ(installedEdition(), item.edition);
    }
}

// Only the line feed ends a value, so KeptUntrimmed keeps its spaces and carriage return. In
// NotUtf8 the edition line itself is fine, but one bad byte elsewhere in the marker discards the
// edition.
INSTANTIATE_TEST_SUITE_P(Cases, InstallMarker,
    ::testing::Values(
        MarkerCase { "SecondLine", "hello\nedition=UK 1.1: supported\n", 0644, true, "UK 1.1: supported" },
        MarkerCase { "EmptyValue", "edition=\n", 0644, true, "" },
        MarkerCase { "FirstOfTwoWins", "edition=US 1.53: exact\nedition=RU EA\n", 0644, true, "US 1.53: exact" },
        MarkerCase { "NoFinalLineFeed", "edition=RU EA", 0644, true, "RU EA" },
        MarkerCase { "KeptUntrimmed", "\n\nedition= City re-release \r\n", 0644, true, " City re-release \r" },
        MarkerCase { "PrefixMustStartTheLine", " edition=UK 1.1\nEdition=UK 1.1\n", 0644, true, std::nullopt },
        MarkerCase { "Empty", "", 0644, true, std::nullopt },
        MarkerCase { "Unreadable", "edition=UK 1.1\n", 0000, true, std::nullopt },
        MarkerCase { "NotUtf8", "edition=UK 1.1\n\xff\n", 0644, true, std::nullopt },
        MarkerCase { "Folder", std::nullopt, 0755, true, std::nullopt }),
    [](const auto& info) { return info.param.title; });

TEST(InstallMarkerAbsent, MeansNotInstalled)
{
    EXPECT_FALSE(isInstalled());
    EXPECT_EQ(installedEdition(), std::nullopt);
    kelvane::testing::TemporaryFolder game;
    EXPECT_FALSE(isInstalled(game.path()));
    // A name that differs from the marker's only in its ending must not count as installed.
    game.write(".kv1-installing", "");
    EXPECT_FALSE(isInstalled(game.path()));
}

TEST(InstallMarker, IsReadAfreshEachTime)
{
    kelvane::testing::TemporaryFolder game;
    game.write(".kv1-installed", "edition=UK 1.1\n");
    EXPECT_EQ(installedEdition(game.path()), "UK 1.1");
    // An answer remembered from the first read would still say UK 1.1 here.
    game.write(".kv1-installed", "edition=RU EA\n");
    EXPECT_EQ(installedEdition(game.path()), "RU EA");
}

TEST(GameTitle, NoEditionIsThePlainTitle) { EXPECT_EQ(gameTitle(std::nullopt), "Tamsin Vale"); }

TEST(Credits, NameTheEditionsGameAndTheDataFolder)
{
    EXPECT_EQ(credits("UK 1.1: supported", "/home/ann/.local/share/Kelvane/game"),
        "Kelvane runs Tamsin Vale and the Hollow Crown (PC, 2001) from your own copy of the game. No game files are "
        "included. Game data: /home/ann/.local/share/Kelvane/game");
    // Without an edition the credits use the plain title, the one gameTitle gives for no edition.
    EXPECT_EQ(credits(std::nullopt, "/g"),
        "Kelvane runs Tamsin Vale (PC, 2001) from your own copy of the game. No game files are included. Game data: "
        "/g");
}

} // namespace
} // namespace kelvane
