/*
 * Runs the launcher once or twice per case on files built in a temporary folder, and compares its
 * output and exit status exactly. Rows for many modes share one parameterized test, which puts the
 * folder's path in place of "{}", builds the row's fixture, runs the launcher and checks both
 * output streams. A second table runs the same words on a terminal and on a pipe, to show that
 * control characters are escaped only on the terminal. Single tests cover very large inputs and
 * the rule that the rewriting form leaves its file alone.
 */
#include "core/mods/mods_ini.h"
#include "run_launcher.h"
#include "temporary_folder.h"

#include <functional>
#include <gtest/gtest.h>

namespace kelvane {
namespace {

using testing::TemporaryFolder;

// One row of a mode's table: the words and the output (each "{}" stands for the fixture folder), the
// fixture the row builds, and the whole expected result.
struct ModeCase {
    const char* title;
    std::vector<std::string> words;
    // Left empty by rows that need no files; the test checks before calling it.
    std::function<void(const TemporaryFolder&)> fixture;
    std::string out;
    int status = 0;
    // Empty unless a row sets it, so ordinary failures must not write to the error stream;
    // usageCase fills it.
    std::string err = "";
};

void PrintTo(const ModeCase& item, std::ostream* out) { *out << item.title; }

// One fixture serves the tables of all the modes below; the prefix given at each instantiation
// keeps their test names apart.
class ModeTable : public ::testing::TestWithParam<ModeCase> { };

TEST_P(ModeTable, PrintsExactly)
{
    const ModeCase& item = GetParam();
    TemporaryFolder folder;
    if (item.fixture)
        item.fixture(folder);
    // Works on its own copy of the word and starts again from the front after each replacement, so
    // the folder's path must not itself contain "{}". With the folder /tmp/t, "{}/Mods.ini"
    // becomes /tmp/t/Mods.ini.
    auto placed = [&](std::string word) {
        for (size_t at = word.find("{}"); at != std::string::npos; at = word.find("{}"))
            word.replace(at, 2, folder.path().string());
        return word;
    };
    std::vector<std::string> words;
    for (const std::string& word : item.words)
        words.push_back(placed(word));
    auto result = testing::runLauncher(words);
    // The expected output goes through the same replacement, because some messages quote a path
    // inside the folder.
    EXPECT_EQ(result.out, placed(item.out));
    EXPECT_EQ(result.err, item.err);
    EXPECT_EQ(result.status, item.status);
}

// The test framework accepts only letters, digits and underscores here, and titles must differ
// within one table.
std::string caseName(const ::testing::TestParamInfo<ModeCase>& info) { return info.param.title; }

// Compared as a whole, so any change to the launcher's usage text must be made here as well. The
// --fix-mod mode is tested below but is not part of this text.
const std::string usage
    = "usage: Launcher --verify-update <zip> <sig> <key> <version> | --pick-release <json> <version> | "
      "--mods-ini <file> [names...] | --mods-notice <game dir> | --mods-check <game dir> | "
      "--start-maps <game dir> [map] | --engine-error <code> <file> | --slot-mods <save file> | "
      "--game-title [edition] | --remove-game <root> <keep|all> [fail-after-marker] | --runtime-path\n";

// Wrong words give status 2, nothing on standard output and the usage text on the error stream. No
// fixture is built, so these rows show that the words are refused whether or not the files exist.
ModeCase usageCase(const char* title, std::vector<std::string> words)
{
    return { title, std::move(words), {}, "", 2, usage };
}

auto file(std::string relative, std::string contents)
{
    return [=](const TemporaryFolder& folder) { folder.write(relative, contents); };
}

auto files(std::vector<std::pair<std::string, std::string>> entries)
{
    // Writes the entries in the order given, from a copy held by the lambda, since the row
    // outlives the list it was built from.
    return [=](const TemporaryFolder& folder) {
        for (const auto& [relative, contents] : entries)
            folder.write(relative, contents);
    };
}

// A file of NUL bytes, sparse, so the size costs no time to write.
auto sized(std::string relative, std::uintmax_t size)
{
    return [=](const TemporaryFolder& folder) { std::filesystem::resize_file(folder.write(relative, ""), size); };
}

// Has something to keep on every side: a comment and a section before, another key inside [Mods],
// and a section after. Rewriting with A and B drops Enabled=C and puts the new lines after Note=x,
// before the blank line.
const std::string sectionWithC = "; mine\n[Core]\nKey=1\n\n[Mods]\nEnabled=C\nNote=x\n\n[Other]\n";

// Reading drops a repeat in another case and a trailing comment, so A, a and "B ; x" give A|B.
// Rewriting keeps the names as typed, even a beside A, but leaves out a name with a semicolon or a
// line break. In the file with mixed endings, the lone line feed after [Mods] comes out as CR LF.
// A file of exactly modsIniLimit bytes is read and one byte more is refused. Text that is not
// UTF-8 gives the same answer as a missing file.
INSTANTIATE_TEST_SUITE_P(ModsIni, ModeTable,
    ::testing::Values(ModeCase { "read", { "--mods-ini", "{}/Mods.ini" },
                          file("Mods.ini", "[Mods]\nEnabled=A\nenabled=a\nEnabled=B ; x\n"), "A|B\n" },
        ModeCase { "read_none", { "--mods-ini", "{}/Mods.ini" }, file("Mods.ini", "[Other]\nEnabled=A\n"), "\n" },
        ModeCase { "rewrite", { "--mods-ini", "{}/Mods.ini", "A", "B" }, file("Mods.ini", sectionWithC),
            "; mine\n[Core]\nKey=1\n\n[Mods]\nNote=x\nEnabled=A\nEnabled=B\n\n[Other]\n" },
        ModeCase { "rewrite_as_typed", { "--mods-ini", "{}/Mods.ini", "a", "A", "x y" }, file("Mods.ini", ""),
            "[Mods]\nEnabled=a\nEnabled=A\nEnabled=x y\n" },
        ModeCase { "rewrite_mixed_endings", { "--mods-ini", "{}/Mods.ini", "New" },
            file("Mods.ini", "[Core]\r\n[Mods]\nEnabled=Old\r\n"), "[Core]\r\n[Mods]\r\nEnabled=New\r\n" },
        ModeCase { "rewrite_leaves_out_unwritable_names", { "--mods-ini", "{}/Mods.ini", "a;b", "line\nbreak", "Ok" },
            file("Mods.ini", ""), "[Mods]\nEnabled=Ok\n" },
        ModeCase { "missing_file", { "--mods-ini", "{}/absent.ini" }, {}, "FAIL no file\n", 1 },
        ModeCase { "missing_file_rewrite", { "--mods-ini", "{}/absent.ini", "A" }, {}, "FAIL no file\n", 1 },
        ModeCase { "a_folder", { "--mods-ini", "{}" }, {}, "FAIL no file\n", 1 },
        ModeCase { "not_utf8", { "--mods-ini", "{}/Mods.ini" }, file("Mods.ini", "[Mods]\nEnabled=\xC0\xAF\n"),
            "FAIL no file\n", 1 },
        ModeCase { "at_the_limit", { "--mods-ini", "{}/Mods.ini" }, sized("Mods.ini", modsIniLimit), "\n" },
        ModeCase { "past_the_limit", { "--mods-ini", "{}/Mods.ini" }, sized("Mods.ini", modsIniLimit + 1),
            "FAIL too large\n", 1 },
        ModeCase { "past_the_limit_rewrite", { "--mods-ini", "{}/Mods.ini", "A" }, sized("Mods.ini", modsIniLimit + 1),
            "FAIL too large\n", 1 },
        usageCase("alone", { "--mods-ini" }), usageCase("other_case", { "--Mods-Ini", "x" })),
    caseName);

// The file given to the rewriting form is only read.
TEST(ModsIniMode, LeavesTheFileAsItWas)
{
    TemporaryFolder folder;
    auto path = folder.write("Mods.ini", sectionWithC);
    // The rewritten text goes to standard output; this test looks at the file on disk instead.
    auto result = testing::runLauncher({ "--mods-ini", path.string(), "A" });
    EXPECT_EQ(result.status, 0);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), sectionWithC);
}

TEST(ModsIniMode, ATenMegabyteFile)
{
    TemporaryFolder folder;
    std::string text = "[Mods]\n";
    // The remainder makes the names repeat from Mod0 to Mod999, so some 670,000 lines hold 1000
    // distinct names. The size must stay within modsIniLimit, or the launcher would refuse the
    // file.
    for (int line = 0; text.size() < 10'000'000; ++line)
        text += "Enabled=Mod" + std::to_string(line % 1000) + "\n";
    auto path = folder.write("Mods.ini", text);
    auto result = testing::runLauncher({ "--mods-ini", path.string() });
    EXPECT_EQ(result.status, 0);
    // A thousand names joined by a bar have 999 bars between them.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '|'), 999) << "1000 distinct names";
}

TEST(EngineErrorMode, AHugeLog)
{
    TemporaryFolder folder;
    std::string log;
    // Fills the log with lines that begin with [Mods], so that picking one of them instead of the
    // last marked line would show in the output.
    while (log.size() < 50'000'000)
        log += "[Mods] a line of the engine's log that goes on for a while\n";
    // The line to quote is followed by a million bytes without a line break, so looking only at
    // the last line or a short tail would miss it.
    log += "[Crash] the end\n" + std::string(1'000'000, 'x');
    auto path = folder.write("log", log);
    auto result = testing::runLauncher({ "--engine-error", "11", path.string() });
    // The message is expected to call the log L, not to give the path it was read from.
    EXPECT_EQ(result.out, "The game stopped with an error (code 11): [Crash] the end See the log: L.\n");
    EXPECT_EQ(result.status, 0);
}

// Writes the lowest byte first whatever the byte order of the machine, because it shifts instead
// of copying memory: 258 becomes 02 01 00 00.
std::string integer(std::int32_t value)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF));
    return bytes;
}

// The first byte, 6, counts the six letters after it, and each mod name has such a length byte
// too, so a name must stay below 256 bytes. An empty list still writes its count: 7 + 4 + 4 = 15
// bytes. That is what sets a save without mods apart from the legacy one, which has no count at
// all.
std::string header(std::vector<std::string> mods)
{
    std::string bytes = "\x06KV1SAV" + integer(5) + integer(static_cast<std::int32_t>(mods.size()));
    for (const std::string& mod : mods)
        bytes += static_cast<char>(mod.size()) + mod;
    return bytes;
}

// Only 7 + 4 = 11 bytes: the letters and the number 2, with no count of mods after it.
const std::string legacy = "\x06KV1SAV" + integer(2);

// Bytes after the list are ignored, as the added "rest" shows. An empty list prints a dash, a save
// without a list prints legacy, and a header with the number 6 prints unknown. A missing file also
// prints unknown with status 0, so a caller must go by the text and not by the status.
INSTANTIATE_TEST_SUITE_P(SlotMods, ModeTable,
    ::testing::Values(ModeCase { "mods", { "--slot-mods", "{}/s" }, file("s", header({ "A", "B" }) + "rest"), "A|B\n" },
        ModeCase { "none", { "--slot-mods", "{}/s" }, file("s", header({})), "-\n" },
        ModeCase { "legacy", { "--slot-mods", "{}/s" }, file("s", legacy), "legacy\n" },
        ModeCase { "unreadable_header", { "--slot-mods", "{}/s" }, file("s", "\x06KV1SAV" + integer(6)), "unknown\n" },
        ModeCase { "missing_file", { "--slot-mods", "{}/absent" }, {}, "unknown\n" },
        usageCase("two_words", { "--slot-mods", "a", "b" })),
    caseName);

// Slots 2 and 5 are save1 and save4 in the row that uses this, since slots count from 1.
const std::string otherMods = "Slots 2 and 5 were saved with other mods: loading them restarts their level with the "
                              "progress you had when you entered it.\n";

// In the groups row A and B are on. Slot 1 holds a and b and is not mentioned, so case does not
// matter; slot 2 holds B and A and is, so order does. Slot 3 is the legacy save, the garbage in
// slot 4 is passed over, and slot 5 differs by having no mods. The file save6 differs too but gets
// no mention. With no mods on, a legacy save needs no notice.
INSTANTIATE_TEST_SUITE_P(ModsNotice, ModeTable,
    ::testing::Values(
        ModeCase { "no_saves", { "--mods-notice", "{}" }, file("KelvaneData/Mods.ini", "[Mods]\nEnabled=A\n"), "" },
        ModeCase { "groups", { "--mods-notice", "{}" },
            files({ { "KelvaneData/Mods.ini", "[Mods]\nEnabled=A\nEnabled=B\n" },
                { "Save/save0.kv1sav", header({ "a", "b" }) }, { "Save/save1.kv1sav", header({ "B", "A" }) },
                { "Save/save2.kv1sav", legacy }, { "Save/save3.kv1sav", "garbage" },
                { "Save/save4.kv1sav", header({}) }, { "Save/save6.kv1sav", header({}) },
                { "Mods/A/Extra/misplaced.u", "x" } }),
            otherMods + "Slot 3 was saved by an older version: it does not load while mods are on.\n" },
        ModeCase { "no_mods_ini_means_no_mods", { "--mods-notice", "{}" },
            files({ { "Save/save0.kv1sav", legacy }, { "Save/save1.kv1sav", header({ "A" }) } }),
            "Slot 2 was saved with other mods: loading it restarts its level with the progress you had when you "
            "entered it.\n" },
        ModeCase { "mods_ini_not_utf8_means_no_mods", { "--mods-notice", "{}" },
            files({ { "KelvaneData/Mods.ini", "[Mods]\nEnabled=A\n\xFF" }, { "Save/save0.kv1sav", legacy } }), "" },
        usageCase("no_folder", { "--mods-notice" })),
    caseName);

// Has one path with backslashes and one with forward slashes, so both forms are read.
const std::string defaultIni = "[Core.System]\nPaths=..\\Maps\\*.unr\nPaths=../System/*.u\n";

// Missing mods are reported before misplaced files, even though Gone stands between Hats and Boots
// in Mods.ini. Hats has two misplaced files and Boots one, which covers both the plural and the
// singular wording. The mod Off has the same fault as Boots but is not on, so nothing is said of
// it. A folder named system counts as System.
INSTANTIATE_TEST_SUITE_P(ModsCheck, ModeTable,
    ::testing::Values(ModeCase { "clean", { "--mods-check", "{}" },
                          files({ { "System/x", "" }, { "KelvaneData/Mods.ini", "[Mods]\nEnabled=Hats\n" },
                              { "Mods/Hats/system/a.u", "" } }),
                          "" },
        ModeCase { "missing_then_misplaced", { "--mods-check", "{}" },
            files({ { "System/x", "" }, { "Maps/x", "" },
                { "KelvaneData/Mods.ini", "[Mods]\nEnabled=Hats\nEnabled=Gone\nEnabled=Boots\n" },
                { "Mods/Hats/Hats/System/x.u", "" }, { "Mods/Hats/Hats/Maps/y.unr", "" },
                { "Mods/Boots/Extra/z.u", "" }, { "Mods/Off/Extra/z.u", "" } }),
            "The mod Gone is on, but its folder is gone. Turn off Gone or put its folder back into Mods.\n"
            "2 files of Hats are not in a game folder (System, Maps, ...): unpack the mod so these folders are "
            "directly inside Mods/Hats\n"
            "1 file of Boots is not in a game folder (System, Maps, ...): unpack the mod so these folders are "
            "directly inside Mods/Boots\n" },
        ModeCase { "missing_game_folder", { "--mods-check", "{}/absent" }, {}, "" },
        usageCase("two_folders", { "--mods-check", "a", "b" })),
    caseName);

// A mod unpacked too deep, outside the Mods folder: the fix must not reach it by any name.
void outsideMod(const TemporaryFolder& folder)
{
    folder.write("System/x", "");
    // Must exist for the path Mods/../Elsewhere/Hats to resolve and for the link row to have a
    // place for its link.
    folder.folder("Mods");
    // Has the same shape as the mod that the "fixed" row repairs, so a refusal can come only from
    // where it lies.
    folder.write("Elsewhere/Hats/Hats/System/a.u", "");
}

// In the clash row the inner System would move up beside SYSTEM; the two count as the same folder,
// and the mode fails instead of merging them. An absolute path takes the place of the Mods folder
// when joined to it, which is why that message shows the path without Mods. The endings "File
// exists" and "No such file or directory" are the system's own error texts.
INSTANTIATE_TEST_SUITE_P(FixMod, ModeTable,
    ::testing::Values(ModeCase { "fixed", { "--fix-mod", "{}", "Hats" },
                          files({ { "System/x", "" }, { "Mods/Hats/Hats/System/a.u", "" } }), "OK\n" },
        ModeCase { "clash", { "--fix-mod", "{}", "Hats" },
            files({ { "System/x", "" }, { "Mods/Hats/Hats/System/a.u", "" }, { "Mods/Hats/SYSTEM/b.u", "" } }),
            "FAIL {}/Mods/Hats/SYSTEM: File exists\n", 1 },
        ModeCase { "nothing_to_fix", { "--fix-mod", "{}", "Hats" },
            files({ { "System/x", "" }, { "Mods/Hats/System/a.u", "" } }),
            "FAIL {}/Mods/Hats: no single folder in it holds the game's folders\n", 1 },
        ModeCase { "outside_by_absolute_path", { "--fix-mod", "{}", "{}/Elsewhere/Hats" }, outsideMod,
            "FAIL {}/Elsewhere/Hats: it is not in the game's Mods folder\n", 1 },
        ModeCase { "outside_by_parent", { "--fix-mod", "{}", "../Elsewhere/Hats" }, outsideMod,
            "FAIL {}/Mods/../Elsewhere/Hats: it is not in the game's Mods folder\n", 1 },
        ModeCase { "a_link", { "--fix-mod", "{}", "Linked" },
            [](const TemporaryFolder& folder) {
                // Comes first because it creates the Mods folder in which the link is made.
                outsideMod(folder);
                std::filesystem::create_directory_symlink(folder / "Elsewhere/Hats", folder / "Mods/Linked");
            },
            "FAIL {}/Mods/Linked: it is a link, not a folder\n", 1 },
        ModeCase { "absent", { "--fix-mod", "{}", "Hats" }, file("Mods/Other/System/a.u", ""),
            "FAIL {}/Mods/Hats: No such file or directory\n", 1 },
        usageCase("game_only", { "--fix-mod", "g" }), usageCase("three_words", { "--fix-mod", "g", "a", "b" })),
    caseName);

// The first line of output lists the maps and the second the arguments for starting the game. With
// two mods on, each label also names its mod. Castle is left out because the game has a map of
// that name, while Beach is found although it lies outside a Maps folder. The list is in order of
// map name, not of mods. A chosen map must match in case: tower adds no --map.
INSTANTIATE_TEST_SUITE_P(StartMaps, ModeTable,
    ::testing::Values(
        ModeCase { "one_mod_chosen_map", { "--start-maps", "{}", "Tower" },
            files({ { "System/Default.ini", defaultIni }, { "KelvaneData/Mods.ini", "[Mods]\nEnabled=Hats\n" },
                { "Mods/Hats/Maps/Tower.unr", "" } }),
            "Tower@Hats=Tower\n--root /g --launched-by-launcher --map Tower\n" },
        ModeCase { "choice_in_other_case_is_dropped", { "--start-maps", "{}", "tower" },
            files({ { "KelvaneData/Mods.ini", "[Mods]\nEnabled=Hats\n" }, { "Mods/Hats/Maps/Tower.unr", "" } }),
            "Tower@Hats=Tower\n--root /g --launched-by-launcher\n" },
        ModeCase { "two_mods", { "--start-maps", "{}" },
            files({ { "System/0/Default.ini", defaultIni }, { "Maps/Castle.unr", "" },
                { "KelvaneData/Mods.ini", "[Mods]\nEnabled=Hats\nEnabled=Boots\n" }, { "Mods/Hats/Maps/Tower.unr", "" },
                { "Mods/Hats/Maps/Castle.unr", "" }, { "Mods/Boots/Beach.unr", "" }, { "Mods/Boots/readme.txt", "" } }),
            "Beach@Boots=Beach  (Boots)|Tower@Hats=Tower  (Hats)\n--root /g --launched-by-launcher\n" },
        ModeCase { "no_maps", { "--start-maps", "{}", "Tower" }, {}, "\n--root /g --launched-by-launcher\n" },
        usageCase("three_words", { "--start-maps", "a", "b", "c" })),
    caseName);

// With code 5 the last [Mods] line is quoted, without its trailing tab; with code 6 a [Mods] line
// is not quoted at all. A carriage return at the end of a [Crash] line stays in the message. The
// code may have a sign and must fit in 32 bits: -2147483648 is accepted, while 2147483648, a
// leading space or a word fails with status 1, not as a usage error.
INSTANTIATE_TEST_SUITE_P(EngineError, ModeTable,
    ::testing::Values(ModeCase { "mods_line", { "--engine-error", "5", "{}/log" },
                          file("log", "start\n[Mods] Hats is broken  \n[Mods] later\t\nend\n"),
                          "The game stopped with an error (code 5): [Mods] later See the log: L.\n" },
        ModeCase { "no_line", { "--engine-error", "6", "{}/log" }, file("log", "[Mods] x\n"),
            "The game stopped with an error (code 6). See the log: L.\n" },
        ModeCase { "empty_log", { "--engine-error", "+0", "{}/log" }, file("log", ""),
            "The game stopped with an error (code 0). See the log: L.\n" },
        ModeCase { "negative", { "--engine-error", "-2147483648", "{}/log" }, file("log", "[Crash] x\r\n"),
            "The game stopped with an error (code -2147483648): [Crash] x\r See the log: L.\n" },
        ModeCase { "missing_file", { "--engine-error", "5", "{}/absent" }, {}, "FAIL\n", 1 },
        ModeCase { "not_utf8", { "--engine-error", "5", "{}/log" }, file("log", "[Mods] \xFF\n"), "FAIL\n", 1 },
        ModeCase { "word_code", { "--engine-error", "five", "{}/log" }, file("log", ""), "FAIL\n", 1 },
        ModeCase { "out_of_range", { "--engine-error", "2147483648", "{}/log" }, file("log", ""), "FAIL\n", 1 },
        ModeCase { "spaced_code", { "--engine-error", " 5", "{}/log" }, file("log", ""), "FAIL\n", 1 },
        usageCase("one_word", { "--engine-error", "5" })),
    caseName);

// Outside names reach a terminal with their control characters shown, never obeyed; a pipe gets every
// byte as it is.
struct TerminalCase {
    const char* title;
    std::vector<std::string> words;
    std::function<void(const TemporaryFolder&)> fixture;
    // Written with doubled backslashes: the launcher must print the escape as visible text, such
    // as \x1B, not the byte itself.
    std::string onTerminal;
    std::string onPipe;
};

void PrintTo(const TerminalCase& item, std::ostream* out) { *out << item.title; }

class OnTerminal : public ::testing::TestWithParam<TerminalCase> { };

TEST_P(OnTerminal, ShowsControlCharactersEscaped)
{
    const TerminalCase& item = GetParam();
    TemporaryFolder folder;
    item.fixture(folder);
    std::vector<std::string> words;
    // Takes a copy, since the row is const and the placeholder is replaced in place.
    for (std::string word : item.words) {
        // Replaces "{}" only as a whole word or before a slash, unlike the table above. The
        // expected texts are compared as written, so these rows must use modes that do not print
        // the folder's path.
        if (word == "{}")
            word = folder.path().string();
        else if (word.starts_with("{}/"))
            word = (folder / word.substr(3)).string();
        words.push_back(word);
    }
    // Both runs get the same words and files, so a difference in output can come only from where
    // it goes.
    auto onTerminal = testing::runLauncherWith({ .words = words, .terminal = true });
    EXPECT_EQ(onTerminal.out, item.onTerminal);
    EXPECT_EQ(onTerminal.status, 0);
    auto onPipe = testing::runLauncher(words);
    EXPECT_EQ(onPipe.out, item.onPipe);
    EXPECT_EQ(onPipe.status, 0);
}

std::string terminalCaseName(const ::testing::TestParamInfo<TerminalCase>& info) { return info.param.title; }

INSTANTIATE_TEST_SUITE_P(Names, OnTerminal,
    ::testing::Values(TerminalCase { "c0_and_del", { "--slot-mods", "{}/s" },
                          file("s", header({ "Red\x1b[31m", "Bell\a\x7f", "Two\nLines\r" })),
                          "Red\\x1B[31m|Bell\\x07\\x7F|Two\\x0ALines\\x0D\n", "Red\x1b[31m|Bell\a\x7f|Two\nLines\r\n" },
        TerminalCase { "c1_as_characters", { "--slot-mods", "{}/s" },
            file("s",
                header({ "Next\xC2\x85",
                    "Csi\xC2\x9B"
                    "2J",
                    "NoBreak\xC2\xA0Space", "Caf\xC3\xA9 \xE2\x9C\x93" })),
            "Next\\u0085|Csi\\u009B2J|NoBreak\xC2\xA0Space|Caf\xC3\xA9 \xE2\x9C\x93\n",
            "Next\xC2\x85|Csi\xC2\x9B"
            "2J|NoBreak\xC2\xA0Space|Caf\xC3\xA9 \xE2\x9C\x93\n" },
        // Folder listings give bytes as the file system holds them: a lone 0x9b is CSI to some terminals.
        TerminalCase { "bytes_that_are_not_utf8", { "--start-maps", "{}" },
            files({ { "KelvaneData/Mods.ini", "[Mods]\nEnabled=Hats\n" },
                { "Mods/Hats/Maps/Latin\xE9\x9B"
                  "2J\xE2\x9C.unr",
                    "" } }),
            "Latin\\xE9\\x9B2J\\xE2\\x9C@Hats=Latin\\xE9\\x9B2J\\xE2\\x9C\n--root /g --launched-by-launcher\n",
            "Latin\xE9\x9B"
            "2J\xE2\x9C@Hats=Latin\xE9\x9B"
            "2J\xE2\x9C\n--root /g --launched-by-launcher\n" },
        TerminalCase { "mods_ini_read", { "--mods-ini", "{}/Mods.ini" },
            file("Mods.ini", "[Mods]\nEnabled=\x1b[5mBlink\x07\nEnabled=Plain\n"), "\\x1B[5mBlink\\x07|Plain\n",
            "\x1b[5mBlink\x07|Plain\n" },
        // The rewritten file keeps its line structure on a terminal too.
        TerminalCase { "mods_ini_rewrite", { "--mods-ini", "{}/Mods.ini", "\x1b[2JNew" },
            file("Mods.ini", "[Mods]\r\nEnabled=Old\r\n"), "[Mods]\\x0D\nEnabled=\\x1B[2JNew\\x0D\n",
            "[Mods]\r\nEnabled=\x1b[2JNew\r\n" },
        TerminalCase { "mods_check", { "--mods-check", "{}" },
            files(
                { { "System/x", "" }, { "KelvaneData/Mods.ini", "[Mods]\nEnabled=Gone\x1b[8m\nEnabled=Hats\x1b[8m\n" },
                    { "Mods/Hats\x1b[8m/Extra/z.u", "" } }),
            "The mod Gone\\x1B[8m is on, but its folder is gone. Turn off Gone\\x1B[8m or put its folder back into "
            "Mods.\n1 file of Hats\\x1B[8m is not in a game folder (System, Maps, ...): unpack the mod so these "
            "folders are directly inside Mods/Hats\\x1B[8m\n",
            "The mod Gone\x1b[8m is on, but its folder is gone. Turn off Gone\x1b[8m or put its folder back into "
            "Mods.\n1 file of Hats\x1b[8m is not in a game folder (System, Maps, ...): unpack the mod so these "
            "folders are directly inside Mods/Hats\x1b[8m\n" },
        TerminalCase { "start_maps", { "--start-maps", "{}", "Tower\x1b[8m" },
            files({ { "KelvaneData/Mods.ini", "[Mods]\nEnabled=Hats\n" }, { "Mods/Hats/Maps/Tower\x1b[8m.unr", "" } }),
            "Tower\\x1B[8m@Hats=Tower\\x1B[8m\n--root /g --launched-by-launcher --map Tower\\x1B[8m\n",
            "Tower\x1b[8m@Hats=Tower\x1b[8m\n--root /g --launched-by-launcher --map Tower\x1b[8m\n" }),
    terminalCaseName);

} // namespace
} // namespace kelvane
