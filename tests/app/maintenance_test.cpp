/*
 * Checks the launcher's three maintenance actions, resetting settings, resetting gamepad bindings
 * and removing the game, on a small game written to the test home. Each case builds a Launcher on
 * RecordingServices, queues answers for the questions it will ask, and then looks at the recorded
 * questions, the launcher's fields and the files on disk. Files moved to the Trash land under the
 * test home too, so their contents can be compared. init rebuilds game and Trash before each case,
 * because the cases move files away or block the Trash.
 */
#include "app/launcher.h"
#include "app_fixture.h"
#include "core/game/locations.h"
#include "recording_services.h"

#include <fstream>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

// Two lines here are gamepad bindings, one of them with a lower-case name and blanks around it;
// jump is a keyboard binding. resetPad has to find both spellings and leave jump alone.
const std::string defUser = "[Engine.Input]\nJoyX=Axis aStrafe\njump=Space\n joyButton1 = Fire\n";
const std::string defaultIni = "[Kelvane]\ngamepadbindingssaved=True\nSound=1\n";

// Lays out both marker files, program files holding "game", and the user's own save and mod
// holding "mine". The folder names "save" and "MODS" differ in case, and removeGame has to keep
// both as they are spelled.
void installGame()
{
    writeText(gameURL() / ".kv1-installed", "edition=UK 1.1: supported\n");
    writeText(gameURL() / ".kv1-installing", "");
    writeText(gameURL() / "System" / "Core.u", "game");
    writeText(gameURL() / "Maps" / "Entry.unr", "game");
    writeText(gameURL() / "save" / "save0.kv1sav", "mine");
    writeText(settingsURL() / "DefUser.ini", defUser);
    writeText(settingsURL() / "Default.ini", defaultIni);
    writeText(gameURL() / "MODS" / "Hats" / "x", "mine");
}

const std::filesystem::path trash() { return testHome() / ".local" / "share" / "Trash" / "files"; }

} // namespace

class MaintenanceTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        removeGameData();
        // Takes away what earlier cases trashed, and also the plain file that the failing cases
        // put in the Trash's place.
        std::filesystem::remove_all(testHome() / ".local");
        std::filesystem::create_directories(testHome() / ".local" / "share");
        installGame();
    }

    void resetSettingsAsksFirst()
    {
        // No answer is queued, so the first question counts as cancelled and the files must stay
        // as they are.
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        launcher.resetSettings();
        QCOMPARE(services.questions.size(), size_t(1));
        QCOMPARE(services.questions[0].title, QStringLiteral("Reset settings?"));
        QCOMPARE(services.questions[0].text,
            QStringLiteral("Video, sound and control settings go back to the game's defaults. Saved games are kept."));
        QCOMPARE(services.questions[0].confirmButton, QStringLiteral("Reset"));
        QCOMPARE(services.questions[0].cancelButton, QStringLiteral("Cancel"));
        QVERIFY(!services.questions[0].checkbox);
        QVERIFY(std::filesystem::exists(settingsURL() / "Default.ini"));
        QVERIFY(!launcher.warning());

        // The first value confirms the question and the second is its checkbox, which this
        // question does not have. An answer has to be queued before the action that asks for it.
        services.answers.push_back({ true, false });
        launcher.resetSettings();
        QCOMPARE(services.trashed,
            (QStringList { QString::fromStdString((settingsURL() / "Default.ini").string()),
                QString::fromStdString((settingsURL() / "DefUser.ini").string()) }));
        QVERIFY(!std::filesystem::exists(settingsURL() / "Default.ini"));
        // The old settings are moved and not rewritten, so the user can get them back from the
        // Trash unchanged.
        QCOMPARE(readText(trash() / "DefUser.ini"), defUser);
        QCOMPARE(launcher.reportText(), std::optional<QString>("Settings reset."));
        QVERIFY(!launcher.error());
    }

    void resetSettingsThatCannotGoToTheTrashSaysSo()
    {
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        // A plain file named Trash keeps the folder Trash/files from being made, so each move to
        // it fails.
        writeText(testHome() / ".local" / "share" / "Trash", "a file where the Trash belongs");
        services.answers.push_back({ true, false });
        launcher.resetSettings();
        QVERIFY(std::filesystem::exists(settingsURL() / "Default.ini"));
        QVERIFY(!launcher.warning());
        // Default.ini is the first of the two files to be moved, so it is the one the error names.
        QVERIFY2(launcher.error()
                && launcher.error()->startsWith(
                    "Could not reset settings: " + QString::fromStdString((settingsURL() / "Default.ini").string())),
            qPrintable(launcher.errorValue().toString()));
    }

    void resetPadKeepsEverythingElse()
    {
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        // The count goes from 3 to 0, and the reset takes out three lines: JoyX, joyButton1 and
        // gamepadbindingssaved.
        QCOMPARE(launcher.gamepadBindings(), qint64(3));
        launcher.resetPad();
        QCOMPARE(services.questions.at(0).title, QStringLiteral("Reset gamepad bindings?"));
        QCOMPARE(services.questions.at(0).text,
            QStringLiteral(
                "The gamepad buttons and the left stick go back to their default actions. Keyboard and mouse "
                "bindings and all other settings are kept."));
        QCOMPARE(readText(settingsURL() / "DefUser.ini"), defUser);
        QVERIFY(!launcher.warning());
        services.answers.push_back({ true, false });
        launcher.resetPad();
        QCOMPARE(launcher.reportText(), std::optional<QString>("Gamepad bindings reset."));
        // Only matching lines go. The section header and the keyboard binding stay in place, and
        // so does Sound in the other file.
        QCOMPARE(readText(settingsURL() / "DefUser.ini"), std::string("[Engine.Input]\njump=Space\n"));
        QCOMPARE(readText(settingsURL() / "Default.ini"), std::string("[Kelvane]\nSound=1\n"));
        QCOMPARE(launcher.gamepadBindings(), qint64(0));
    }

    void removeGameKeepsTheUsersData()
    {
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        // These lines give the launcher a step, a warning and a report, so that the checks after
        // the removal show they are cleared and not merely never set.
        launcher.handle("STEP copy");
        launcher.handle("WARNING w Scratched.");
        launcher.handle("REPORT https://example.org/report");
        launcher.removeGame(); // cancelled
        QVERIFY(launcher.installed());
        const Confirmation& question = services.questions.at(0);
        QCOMPARE(question.title, QStringLiteral("Remove game?"));
        QCOMPARE(question.text,
            "The installed game copy in " + QString::fromStdString(gameURL().string())
                + " is moved to the Trash. Saved games, settings and mods are kept. Your own game files are not "
                  "touched.");
        QCOMPARE(question.checkbox, std::optional<QString>("Also delete saved games, settings and mods"));
        QCOMPARE(question.confirmButton, QStringLiteral("Remove"));

        services.answers.push_back({ true, false });
        launcher.removeGame();
        QVERIFY(!launcher.installed());
        QVERIFY(!launcher.edition() && !launcher.report() && !launcher.error() && !launcher.warning());
        QCOMPARE(launcher.reportText(),
            "Game removed; saved games, settings and mods kept in " + QString::fromStdString(gameURL().string()) + ".");
        QCOMPARE(launcher.step(), qint64(-1));
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(gameURL()))
            left.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order. Sorted by bytes, capitals come before small
        // letters, which puts "save" last.
        std::sort(left.begin(), left.end());
        QCOMPARE(left, (std::vector<std::string> { "KelvaneData", "MODS", "save" }));
        QVERIFY(std::filesystem::exists(trash() / "System" / "Core.u"));
        // The marker is deleted and not trashed, so putting the trashed files back does not bring
        // the marker with them.
        QVERIFY(!std::filesystem::exists(trash() / ".kv1-installed"));
        launcher.removeGame(); // nothing installed now: no question
        // One question was cancelled and one confirmed; the third call found no installed game and
        // added none.
        QCOMPARE(services.questions.size(), size_t(2));
    }

    void removeGameWithTheCheckboxTakesEverything()
    {
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        services.answers.push_back({ true, true });
        launcher.removeGame();
        QVERIFY(!std::filesystem::exists(gameURL()));
        // With the checkbox the whole folder is moved in one piece under its own name, "game".
        // Without it the entries are moved one by one, so System lies directly in the Trash.
        QVERIFY(std::filesystem::exists(trash() / "game" / "save" / "save0.kv1sav"));
        QVERIFY(!launcher.installed());
        QCOMPARE(
            launcher.reportText(), std::optional<QString>("Game removed, with its saved games, settings and mods."));
    }

    void removeGameReportsATrashThatFails()
    {
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        writeText(testHome() / ".local" / "share" / "Trash", "a file where the Trash belongs");
        services.answers.push_back({ true, false });
        launcher.removeGame();
        // The marker is gone although System could not be moved: a removal that fails partway
        // leaves a game that no longer counts as installed.
        QVERIFY(!launcher.installed());
        QVERIFY(launcher.error() && launcher.error()->startsWith("Could not remove the game: "));
        QVERIFY(!launcher.warning());
        QVERIFY(std::filesystem::exists(gameURL() / "System"));
        QVERIFY(!std::filesystem::exists(gameURL() / ".kv1-installed"));
    }

    void removeGameRefusesWhileBusy()
    {
        RecordingServices services;
        TestBundle bundle;
        // The setup program sleeps for a second, which keeps the launcher running while removeGame
        // is tried.
        bundle.script("KV1Setup", "sleep 1");
        Launcher launcher(services, bundle.path());
        launcher.add({ QUrl::fromLocalFile("/games/a") });
        launcher.install();
        QVERIFY(launcher.running());
        launcher.removeGame();
        QVERIFY(services.questions.empty());
        // Lets the setup end before the launcher and the bundle with its script are destroyed.
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.running(), 10000);
    }
};

KELVANE_APP_TEST_MAIN(MaintenanceTest)
#include "maintenance_test.moc"
