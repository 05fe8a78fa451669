// The command line's texts are exact: scripts compare them. A Russian desktop must change none of them.

#include "run_launcher.h"
#include "temporary_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace kelvane {
namespace {

using testing::TemporaryFolder;

// Four bytes, lowest first: 5 becomes 05 00 00 00. The cast to unsigned keeps sign extension out
// of the shift.
std::string integer(std::int32_t value)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF));
    return bytes;
}

// A game whose mods mix Latin and Cyrillic names, switched on, missing and unpacked too deep, with saves
// made under other mods and by an older version, a start map and gamepad bindings: something for every
// mode to print.
void writeGame(const TemporaryFolder& folder)
{
    folder.write("game/.kv1-installed", "edition=RU EA: exact\n");
    folder.write("game/System/Default.ini", "[URL]\nMap=Entry.unr\n");
    // Of the five, Zeta and Ёлка have their files in place, Пропавший has no folder, and Вложенный
    // and Nested repeat their own name one level down.
    folder.write("game/KelvaneData/Mods.ini",
        "[Mods]\nEnabled=Zeta\nEnabled=Ёлка\nEnabled=Пропавший\nEnabled=Вложенный\nEnabled=Nested\n");
    folder.write("game/KelvaneData/DefUser.ini", "[Engine.Input]\r\nJoyX=Fire\r\nAim=Mouse\r\n");
    folder.write("game/KelvaneData/Default.ini", "[kelvane]\ngamepadbindingssaved=True\n");
    for (const char* mod : { "Zeta", "Ёлка", "apple", "Яблоко", "Beta", "ёж" })
        folder.write(std::string("game/Mods/") + mod + "/System/a.u", "m");
    folder.write("game/Mods/Ёлка/Maps/Башня.unr", "");
    folder.write("game/Mods/Вложенный/Вложенный/System/b.u", "m");
    folder.write("game/Mods/Nested/Nested/Maps/c.unr", "m");
    // The byte before each text is its length: 6 for KV1SAV, 4 for Beta. The 4 and "Beta" are
    // separate literals because B and e are hex digits and would be read as part of the escape.
    std::string otherMods = "\x06KV1SAV" + integer(5) + integer(1) + "\x04" + "Beta";
    folder.write("game/Save/save1.kv1sav", otherMods);
    folder.write("game/Save/save2.kv1sav", otherMods);
    // Has 2 where the other saves have 5, and ends right after it, with no mod name.
    folder.write("game/Save/save3.kv1sav", "\x06KV1SAV" + integer(2));
    folder.write("engine.log", "[Mods] Ёлка: неверный файл\n");
    // Plain text rather than JSON. Another case names absent.json, which is not written, so bad
    // content and a missing file are both tried.
    folder.write("feed.json", "not a feed");
    folder.write("update.zip", "PK");
    folder.write("update.sig", "AAAA");
}

struct EveryMode {
    const char* title;
    std::vector<std::string> words; // "{}" is the fixture folder
};

void PrintTo(const EveryMode& item, std::ostream* out) { *out << item.title; }

class EnglishOnRussianDesktop : public ::testing::TestWithParam<EveryMode> { };

// The Russian locale generated where the test can write it, so that the C library itself could speak
// Russian; without localedef the check still holds for everything that reads the variables alone (ICU's
// collation does).
const std::filesystem::path& russianLocales()
{
    // Static, so the locale is generated once and shared by the Russian runs. The folder is
    // declared before the result because the command needs its path.
    static TemporaryFolder folder;
    static bool made = [] {
        std::string command = "localedef -i ru_RU -f UTF-8 '" + (folder / "ru_RU.UTF-8").string() + "' >/dev/null 2>&1";
        int status = std::system(command.c_str());
        // -1 means that no child was started. Exit status 1 is accepted because localedef uses it
        // when there were warnings but the locale was still written.
        return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) <= 1;
    }();
    (void)made;
    return folder.path();
}

testing::LauncherResult runIn(const std::vector<std::string>& words, bool russian)
{
    // A fresh game for each run, so that a mode which changes files cannot alter what the next run
    // finds.
    TemporaryFolder folder;
    writeGame(folder);
    std::vector<std::string> placed;
    for (std::string word : words) {
        // Replaces every placeholder in a word, searching from the start each time. The loop ends
        // only if the folder's path does not itself contain the braces.
        for (size_t at = word.find("{}"); at != std::string::npos; at = word.find("{}"))
            word.replace(at, 2, folder.path().string());
        placed.push_back(word);
    }
    testing::LauncherRun run { placed };
    run.environment["HOME"] = folder.path().string();
    // LC_ALL outranks LC_MESSAGES, which outranks LANG. A value inherited from the developer's
    // shell could otherwise decide the language of both runs, and the comparison would prove
    // nothing.
    run.environment["LC_ALL"] = std::nullopt;
    run.environment["LC_MESSAGES"] = std::nullopt;
    if (russian) {
        run.environment["LANG"] = "ru_RU.UTF-8";
        // gettext prefers LANGUAGE to LANG, and LOCPATH tells glibc where to find the generated
        // locale.
        run.environment["LANGUAGE"] = "ru";
        run.environment["LOCPATH"] = russianLocales().string();
    } else {
        run.environment["LANG"] = "C";
        run.environment["LANGUAGE"] = std::nullopt;
    }
    testing::LauncherResult result = testing::runLauncherWith(run);
    // Each run has its own folder; the English one's path stands in both outputs.
    for (std::string* text : { &result.out, &result.err }) {
        // "/tmp/a/game" and "/tmp/b/game" both become "{}/game"; left as they are, a message
        // naming a file would differ between the runs whatever the language.
        for (size_t at = text->find(folder.path().string()); at != std::string::npos;
             at = text->find(folder.path().string()))
            text->replace(at, folder.path().string().size(), "{}");
    }
    return result;
}

TEST_P(EnglishOnRussianDesktop, PrintsWhatEnglishPrints)
{
    auto english = runIn(GetParam().words, false);
    auto russian = runIn(GetParam().words, true);
    EXPECT_EQ(russian.out, english.out);
    EXPECT_EQ(russian.err, english.err);
    EXPECT_EQ(russian.status, english.status);
    // Two silent runs would compare equal and prove nothing. Looking at the English output is
    // enough, since the checks above already tie the Russian one to it.
    EXPECT_FALSE(english.out.empty() && english.err.empty()) << "the case exercises nothing";
}

// GoogleTest builds the test's name from the title, so titles must be unique and keep to letters,
// digits and underscores.
std::string caseName(const ::testing::TestParamInfo<EveryMode>& info) { return info.param.title; }

// Several modes appear twice, once with the fixture's own data and once with something absent,
// since the texts for failures have to stay the same as well.
INSTANTIATE_TEST_SUITE_P(Modes, EnglishOnRussianDesktop,
    ::testing::Values(EveryMode { "usage", {} }, EveryMode { "unknown", { "--unknown" } },
        EveryMode { "verify_update", { "--verify-update", "{}/update.zip", "{}/update.sig", "AAAA", "1.0" } },
        EveryMode { "pick_release", { "--pick-release", "{}/feed.json", "1.0" } },
        EveryMode { "pick_release_no_file", { "--pick-release", "{}/absent.json", "1.0" } },
        EveryMode { "mods_ini", { "--mods-ini", "{}/game/KelvaneData/Mods.ini" } },
        EveryMode { "mods_ini_missing", { "--mods-ini", "{}/absent.ini" } },
        EveryMode { "mods_notice", { "--mods-notice", "{}/game" } },
        EveryMode { "slot_mods", { "--slot-mods", "{}/game/Save/save1.kv1sav" } },
        EveryMode { "slot_mods_legacy", { "--slot-mods", "{}/game/Save/save3.kv1sav" } },
        EveryMode { "mods_check", { "--mods-check", "{}/game" } },
        EveryMode { "start_maps", { "--start-maps", "{}/game" } },
        EveryMode { "start_maps_chosen", { "--start-maps", "{}/game", "Башня" } },
        EveryMode { "pad_reset_count", { "--pad-reset", "{}/game" } },
        EveryMode { "pad_reset", { "--pad-reset", "{}/game", "reset" } },
        EveryMode { "fix_mod", { "--fix-mod", "{}/game", "Вложенный" } },
        EveryMode { "fix_mod_absent", { "--fix-mod", "{}/game", "Нет" } },
        EveryMode { "engine_error", { "--engine-error", "5", "{}/engine.log" } },
        EveryMode { "engine_error_no_log", { "--engine-error", "3", "{}/absent.log" } },
        EveryMode { "game_title", { "--game-title", "RU EA: exact" } },
        EveryMode { "remove_game_keep", { "--remove-game", "{}/game", "keep" } },
        EveryMode { "remove_game_absent", { "--remove-game", "{}/absent", "all" } },
        EveryMode { "runtime_path", { "--runtime-path" } }),
    caseName);

} // namespace
} // namespace kelvane
