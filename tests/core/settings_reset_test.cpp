/*
 * Checks that gamepad lines can be taken out of two ini files without disturbing another byte.
 * padDrop does the work on a text in memory, given a section name and a key predicate from one row
 * of gamepadSettings(); padRebound applies the rows to the files below a game folder and gives the
 * total count. The table of texts pins what padDrop keeps, and the file tests build a temporary
 * game and compare contents, inode numbers, permissions and folder entries. PadLines::count must
 * leave the disk as it was, while PadLines::remove rewrites what held such lines.
 */
#include "core/files/files.h"
#include "core/game/settings_reset.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvane {
namespace {

// Both helpers take their row by position, so the order checked by DefUserFirstThenDefault is what
// gives the later tests the right section and predicate.
const GamepadSettings& defUser() { return gamepadSettings()[0]; }
const GamepadSettings& defaultIni() { return gamepadSettings()[1]; }

TEST(GamepadSettings, DefUserFirstThenDefault)
{
    // ASSERT rather than EXPECT: with fewer rows the accesses below would reach past the end, so
    // the test has to stop here.
    ASSERT_EQ(gamepadSettings().size(), 2u);
    EXPECT_EQ(defUser().fileName, "DefUser.ini");
    EXPECT_EQ(defUser().section, "Engine.Input");
    EXPECT_EQ(defaultIni().fileName, "Default.ini");
    EXPECT_EQ(defaultIni().section, "Kelvane");
    // Three letters in either case are enough, whatever follows them: nothing at all in "joy", a
    // letter outside ASCII in "joyé".
    for (const char* key : { "JoyX", "joy", "JOYSTICK", "joyé" })
        EXPECT_TRUE(defUser().key(key)) << key;
    // The predicate wants the letters at the very start and trims nothing, so " joy" fails.
    // Trimming is up to padDrop, as the SpacesAroundTheKeyAndEquals case shows.
    for (const char* key : { "Jump", "jo", "MyJoy", " joy", "" })
        EXPECT_FALSE(defUser().key(key)) << key;
    for (const char* key : { "GamepadBindingsSaved", "gamepadbindingssaved", "GAMEPADBINDINGSSAVED" })
        EXPECT_TRUE(defaultIni().key(key)) << key;
    // Here the whole name has to match, unlike the prefix of the other row: one character more or
    // a shorter name is another setting.
    for (const char* key : { "GamepadBindingsSaved2", "GamepadBindings", "" })
        EXPECT_FALSE(defaultIni().key(key)) << key;
}

struct DropCase {
    std::string name;
    bool defaultFile; // the Default.ini row, else DefUser.ini
    std::string text;
    // Compared byte for byte, line ends included; it equals text in the cases where removed is 0.
    std::string kept;
    std::int64_t removed;
    // GoogleTest finds this by argument-dependent lookup and prints the case name, where it would
    // otherwise dump the bytes of the struct.
    friend void PrintTo(const DropCase& item, std::ostream* out) { *out << item.name; }
};

class PadDropCases : public ::testing::TestWithParam<DropCase> { };

TEST_P(PadDropCases, DropsOnlyTheSectionsGamepadLines)
{
    // Section and predicate come from the same row, so the table also checks that the real
    // settings work together with padDrop.
    const GamepadSettings& row = GetParam().defaultFile ? defaultIni() : defUser();
    PadDrop dropped = padDrop(GetParam().text, row.section, row.key);
    EXPECT_EQ(dropped.text, GetParam().kept);
    EXPECT_EQ(dropped.removed, GetParam().removed);
}

// A dropped line takes one line break with it. As the last line it takes the break before it, so
// "[engine.input]\nJoyC=1" becomes "[engine.input]". An empty value still counts as a setting,
// hence "Joy=" goes, while "JoyX" without an equals sign stays. In
// NotHeadersLeaveTheSectionAsItWas the header followed by a comment opens nothing, so JoyA stays;
// "[" does not end the section, so JoyB goes; "[]" does end it, so JoyC stays.
INSTANTIATE_TEST_SUITE_P(Texts, PadDropCases,
    ::testing::Values(
        DropCase { "TwoJoyKeysGoJumpStays", false, "[Engine.Input]\nJoyX=Axis\njoyButton1=Fire\nJump=Space\n",
            "[Engine.Input]\nJump=Space\n", 2 },
        DropCase { "OtherSectionsKeepTheirJoyKeys", false, "[Engine.Audio]\nJoyX=1\n[Engine.Inputs]\nJoyY=2",
            "[Engine.Audio]\nJoyX=1\n[Engine.Inputs]\nJoyY=2", 0 },
        DropCase { "HeaderWithSpacesAndOtherCase", false,
            "  [ engine.INPUT\t]  \r\nJoyX=1\r\n[\tENGINE.input ]\nJoyY=2",
            "  [ engine.INPUT\t]  \r\n[\tENGINE.input ]", 2 },
        DropCase { "SpacesAroundTheKeyAndEquals", false, "[Engine.Input]\n   JoyX   =   1\n\tJoyY\t=2\nKey = 3",
            "[Engine.Input]\nKey = 3", 2 },
        DropCase { "NoEqualsOrEqualsFirstStays", false,
            "[Engine.Input]\nJoyX\n=JoyY\n  =JoyZ\nJoy=", "[Engine.Input]\nJoyX\n=JoyY\n  =JoyZ", 1 },
        DropCase { "CarriageReturnsAndLatin1BytesKept", false,
            "[Engine.Input]\r\nJoy\xE9=\xE9\r\nName=\xFF\xFE\x80\r\n\r\n",
            "[Engine.Input]\r\nName=\xFF\xFE\x80\r\n\r\n", 1 },
        // Read as Latin-1, a UTF-8 byte order mark is three letters before the bracket.
        DropCase { "ByteOrderMarkIsNoHeader", false, "\xEF\xBB\xBF[Engine.Input]\nJoyX=1",
            "\xEF\xBB\xBF[Engine.Input]\nJoyX=1", 0 },
        DropCase { "RepeatedSections", false, "[Engine.Input]\nJoyA=1\n[Other]\nJoyB=1\n[engine.input]\nJoyC=1",
            "[Engine.Input]\n[Other]\nJoyB=1\n[engine.input]", 2 },
        DropCase { "NotHeadersLeaveTheSectionAsItWas", false,
            "[Engine.Input] ; input\nJoyA=1\n[Engine.Input]\n[\nJoyB=1\n[]\nJoyC=1",
            "[Engine.Input] ; input\nJoyA=1\n[Engine.Input]\n[\n[]\nJoyC=1", 1 },
        DropCase { "EmptyText", false, "", "", 0 }, DropCase { "OnlyLineFeeds", false, "\n\n", "\n\n", 0 },
        DropCase { "SavedBindingsInAnyCase", true,
            "[Kelvane]\ngamepadbindingssaved=True\nGAMEPADBINDINGSSAVED = 1\nGamepadBindingsSavedX=1\n"
            "[Engine.Input]\nJoyX=1\n",
            "[Kelvane]\nGamepadBindingsSavedX=1\n[Engine.Input]\nJoyX=1\n", 2 },
        DropCase { "SavedBindingsElsewhereStay", true, "GamepadBindingsSaved=1\n[Kelvanes]\nGamepadBindingsSaved=1",
            "GamepadBindingsSaved=1\n[Kelvanes]\nGamepadBindingsSaved=1", 0 }),
    [](const auto& info) { return info.param.name; });

// Compared whole rather than with EXPECT_EQ: a diff of a million lines would not end.
TEST(PadDrop, KeysAroundAMegabyteOfLineFeeds)
{
    // 1 << 20 is 1048576 line feeds. With the one after the header the text holds 1048577, and the
    // two dropped lines take one each, which leaves 1048575: the substr(1) below.
    std::string lineFeeds(1 << 20, '\n');
    PadDrop dropped = padDrop("[Engine.Input]\nJoyX=1" + lineFeeds + "JoyY=2", defUser().section, defUser().key);
    EXPECT_EQ(dropped.removed, 2);
    EXPECT_TRUE(dropped.text == "[Engine.Input]" + lineFeeds.substr(1));
}

// Members are initialised in the order they are declared: root has to come before the paths made
// in it, and both texts before the files written from them.
struct SettingsFixture {
    testing::TemporaryFolder root;
    std::filesystem::path game = root.folder("game");
    // Two lines are to go here and one in defaultText, three in all. JoyZ belongs to [Other] and
    // stays. The lone \xE9 and \xFF are not UTF-8, so a conversion on the way would show.
    std::string defUserText = "[Engine.Input]\r\nJoyX=\xE9\r\nAim=Mouse\r\njoyY=2\r\n[Other]\r\nJoyZ=3";
    std::string defaultText = "[Kelvane]\nGamepadBindingsSaved=True\nVolume=\xFF\n";
    std::filesystem::path defUserFile = root.write("game/KelvaneData/DefUser.ini", defUserText);
    std::filesystem::path defaultFile = root.write("game/KelvaneData/Default.ini", defaultText);
};

// A file that is replaced by a new one gets another inode number, which shows a rewrite even when
// the bytes are the same.
ino_t inodeOf(const std::filesystem::path& path)
{
    struct stat status { };
    ::stat(path.c_str(), &status);
    return status.st_ino;
}

TEST(PadRebound, CountsWithoutResetAndRewritesWithIt)
{
    SettingsFixture fixture;
    // A mode that a newly created file would not usually get, so the check after the rewrite
    // proves that it was carried over.
    std::filesystem::permissions(fixture.defUserFile, std::filesystem::perms(0640));
    ino_t before = inodeOf(fixture.defUserFile);
    EXPECT_EQ(padRebound(fixture.game, PadLines::count), 3);
    EXPECT_EQ(readFile(fixture.defUserFile), fixture.defUserText);
    EXPECT_EQ(readFile(fixture.defaultFile), fixture.defaultText);
    EXPECT_EQ(inodeOf(fixture.defUserFile), before);

    EXPECT_EQ(padRebound(fixture.game, PadLines::remove), 3);
    EXPECT_EQ(readFile(fixture.defUserFile), "[Engine.Input]\r\nAim=Mouse\r\n[Other]\r\nJoyZ=3");
    EXPECT_EQ(readFile(fixture.defaultFile), "[Kelvane]\nVolume=\xFF\n");
    EXPECT_EQ(std::filesystem::status(fixture.defUserFile).permissions(), std::filesystem::perms(0640));
    // The two ini files and nothing else: a temporary file left behind by the rewrite would make
    // it three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fixture.game / "KelvaneData"), {}), 2);

    // Nothing left to remove: nothing is written, not even the same bytes.
    ino_t rewritten = inodeOf(fixture.defUserFile);
    EXPECT_EQ(padRebound(fixture.game, PadLines::remove), 0);
    EXPECT_EQ(inodeOf(fixture.defUserFile), rewritten);
}

TEST(PadRebound, MissingOrUnreadableFilesCountNothing)
{
    testing::TemporaryFolder root;
    EXPECT_EQ(padRebound(root / "absent", PadLines::remove), 0);
    // A folder stands where the file is expected. It cannot be read as a text, counts as nothing
    // and must still be a folder afterwards.
    root.folder("game/KelvaneData/DefUser.ini");
    root.write("game/KelvaneData/Default.ini", "");
    EXPECT_EQ(padRebound(root / "game", PadLines::remove), 0);
    EXPECT_TRUE(std::filesystem::is_directory(root / "game/KelvaneData/DefUser.ini"));
    EXPECT_EQ(readFile(root / "game/KelvaneData/Default.ini"), "");
}

TEST(PadRebound, TenMegabytesWithoutFinalLineFeed)
{
    testing::TemporaryFolder root;
    std::string text = "[Engine.Input]";
    std::string kept = text;
    for (int line = 0; text.size() < 10 * 1024 * 1024; ++line) {
        // Ends in a carriage return without a line feed and holds bytes that are not UTF-8; both
        // have to come through unchanged, also at the very end of the text.
        std::string other = "\nKey" + std::to_string(line) + "=\x80\xA0\xFF\r";
        text += "\nJoy" + std::to_string(line) + "=1" + other;
        kept += other;
    }
    auto file = root.write("game/KelvaneData/DefUser.ini", text);
    // Each round adds two line feeds, one before a Joy line and one before a Key line, so half of
    // them is the number of lines to remove.
    std::int64_t lines = std::count(text.begin(), text.end(), '\n') / 2;
    EXPECT_EQ(padRebound(root / "game", PadLines::remove), lines);
    EXPECT_EQ(readFile(file), kept);
}

// Root writes anywhere, so a write that must fail runs as nobody in a child when the tests run as root.
int inChildThatCannotWrite(const std::filesystem::path& folder, const std::function<int()>& body)
{
    // Without write permission on the folder no new file can be created in it, though the files
    // inside keep their own permissions.
    std::filesystem::permissions(folder, std::filesystem::perms(0555));
    pid_t child = ::fork();
    // The child leaves through _exit, which runs no destructors, so it cannot delete the temporary
    // folder that the parent still needs.
    if (child == 0) {
        // The group goes first: once the user ID is given up, the process may no longer change its
        // group.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(255);
        ::_exit(body());
    }
    // An exit status carries eight bits, so body has to return a small number; 255 already stands
    // for a child that could not give up root.
    int status = 0;
    ::waitpid(child, &status, 0);
    // Given back before the caller's temporary folder is cleaned up, which needs to delete entries
    // in here.
    std::filesystem::permissions(folder, std::filesystem::perms(0755));
    // -1 tells a child ended by a signal from one that returned a count.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PadRebound, AFailedWriteLeavesTheFileWhole)
{
    SettingsFixture fixture;
    // The child may be running as nobody, who has to be able to pass through this folder to reach
    // the game.
    std::filesystem::permissions(fixture.root.path(), std::filesystem::perms(0755));
    int count = inChildThatCannotWrite(
        fixture.game / "KelvaneData", [&] { return static_cast<int>(padRebound(fixture.game, PadLines::remove)); });
    // The count tells what was found, not what was written: it is 3 although neither file could be
    // replaced.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(readFile(fixture.defUserFile), fixture.defUserText);
    EXPECT_EQ(readFile(fixture.defaultFile), fixture.defaultText);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fixture.game / "KelvaneData"), {}), 2);
}

} // namespace
} // namespace kelvane
