/*
 * Checks that the launcher's list of mods, its notices and its start maps agree with the Mods
 * folder and Mods.ini. A test lays out mod folders and ini text on disk, builds a Launcher over
 * recording services and drives it through loadMods, setMod, moveMod or a scan made ahead. The
 * list is read back as one short string and the ini as whole text, so order and untouched lines
 * count too. The tests share the data on disk, which init clears before each one.
 */
#include "app/launcher.h"
#include "app_fixture.h"
#include "core/game/locations.h"
#include "recording_services.h"

#include <QThreadPool>
#include <fstream>
#include <unistd.h>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

// The list as "name" for switched-on mods, "(name)" for switched-off ones, "!" for missing.
QString shown(const Launcher& launcher)
{
    QStringList items;
    for (const Mod& mod : launcher.mods()) {
        // The mark goes on before the brackets, so a mod that is both missing and off reads
        // "(Gone!)".
        QString name = QString::fromStdString(mod.name) + (mod.missing ? "!" : "");
        items << (mod.enabled ? name : "(" + name + ")");
    }
    return items.join(' ');
}

// An empty System folder is enough for a mod to be listed as present. No ini is written here, so
// the mods start switched off unless the test writes one.
void makeMods(std::initializer_list<const char*> names)
{
    std::filesystem::create_directories(gameURL() / "Maps");
    std::filesystem::create_directories(gameURL() / "System");
    for (const char* name : names)
        std::filesystem::create_directories(gameURL() / "Mods" / name / "System");
}

} // namespace

class ModsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { removeGameData(); }

    void switchingMovesAndSaves()
    {
        makeMods({ "A", "B", "C", "D" });
        // The note, the Note key and the [Other] section must survive a save that replaces the
        // Enabled lines.
        writeText(modsIniURL(), "; my notes\n[Mods]\nEnabled=A\nEnabled=B\nNote=x\n\n[Other]\nKey=1\n");
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        launcher.loadMods();
        QCOMPARE(shown(launcher), QStringLiteral("A B (C) (D)"));
        // Created after the load, so it counts the changes made by the switches alone.
        FieldLog log(&launcher);
        // D goes behind B, the last mod that is on, and so passes C, which stays off.
        launcher.setMod("D", true);
        QCOMPARE(shown(launcher), QStringLiteral("A B D (C)"));
        launcher.setMod("A", false);
        QCOMPARE(shown(launcher), QStringLiteral("B D (A) (C)"));
        // The Enabled lines are gathered at the end of [Mods], after Note and before the blank
        // line.
        QCOMPARE(readText(modsIniURL()),
            std::string("; my notes\n[Mods]\nNote=x\nEnabled=B\nEnabled=D\n\n[Other]\nKey=1\n"));
        QCOMPARE(log.of("mods").size(), 2);
        launcher.setMod("d", false); // names compare exactly
        QCOMPARE(shown(launcher), QStringLiteral("B D (A) (C)"));
        // Reading the file back gives the order held in memory, so the two agree.
        launcher.loadMods();
        QCOMPARE(shown(launcher), QStringLiteral("B D (A) (C)"));
        QVERIFY(!launcher.error());
    }

    void movingWithinTheSwitchedOnMods()
    {
        makeMods({ "A", "B", "C" });
        writeText(modsIniURL(), "[Mods]\nEnabled=A\nEnabled=B\nEnabled=C\n");
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        launcher.loadMods();
        // With the file gone, a write by any of the next moves shows up as the file coming back.
        std::filesystem::remove(modsIniURL());
        // In A B C these ask for place -1, place 3, an unknown name and place 3 again. The last
        // place is 2, and a move past it is refused, not cut short at the end.
        for (auto [name, by] :
            { std::pair { "A", -1 }, std::pair { "C", 1 }, std::pair { "Zed", 1 }, std::pair { "A", 3 } })
            launcher.moveMod(name, by);
        QVERIFY2(!std::filesystem::exists(modsIniURL()), "a move that changes nothing wrote the file");
        launcher.moveMod("C", -1);
        QCOMPARE(shown(launcher), QStringLiteral("A C B"));
        QCOMPARE(readText(modsIniURL()), std::string("[Mods]\nEnabled=A\nEnabled=C\nEnabled=B\n"));
        // From A C B, A goes from place 0 to 2 and B takes place 0, while C stays put. The two
        // mods swap; sliding the others up would give C B A.
        launcher.moveMod("A", 2);
        QCOMPARE(shown(launcher), QStringLiteral("B C A"));
    }

    void aMissingModSwitchedOffStaysUntilReload()
    {
        makeMods({ "A" });
        writeText(modsIniURL(), "[Mods]\nEnabled=Gone\nEnabled=A\n");
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        launcher.loadMods();
        QCOMPARE(shown(launcher), QStringLiteral("Gone! A"));
        // The entry rests on its Enabled line alone. Switching it off takes that line away, so the
        // reload finds neither line nor folder and drops it.
        launcher.setMod("Gone", false);
        QCOMPARE(shown(launcher), QStringLiteral("A (Gone!)"));
        launcher.loadMods();
        QCOMPARE(shown(launcher), QStringLiteral("A"));
    }

    void noticeAndStartMapsFollowTheSwitches()
    {
        makeMods({ "Hats", "Deep" });
        writeText(gameURL() / "Mods" / "Hats" / "Maps" / "Tower.unr", "map");
        // One folder too deep: System lies in Mods/Deep/Deep, not directly in Mods/Deep, which is
        // what the notice counts.
        writeText(gameURL() / "Mods" / "Deep" / "Deep" / "System" / "x.u", "misplaced");
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        launcher.loadMods();
        QVERIFY(launcher.startMapsValue().isEmpty());
        launcher.setMod("Hats", true);
        QCOMPARE(describe(launcher.startMapsValue()), QStringLiteral("[{label:Tower map:Tower mod:Hats}]"));
        // The choice must outlast switching on an unrelated mod, but go when Hats, which supplies
        // the map, is switched off.
        launcher.setStartMapValue(QStringLiteral("Tower"));
        launcher.setMod("Deep", true);
        QCOMPARE(launcher.modsNotice(),
            QStringList { "1 file of Deep is not in a game folder (System, Maps, ...): unpack the mod so these folders "
                          "are directly inside Mods/Deep" });
        QCOMPARE(launcher.startMap(), std::optional<QString>("Tower"));
        launcher.setMod("Hats", false);
        QVERIFY(launcher.startMapsValue().isEmpty());
        QVERIFY(!launcher.startMap());
    }

    // The walk started while the window is built gives showing what a load would; a list taken after the
    // walk read the folders is newer than the walk, so showing does not go back to what the walk found.
    void aWalkStartedAheadServesShowing()
    {
        makeMods({ "Hats", "Deep" });
        writeText(gameURL() / "Mods" / "Hats" / "Maps" / "Tower.unr", "map");
        writeText(gameURL() / "Mods" / "Deep" / "Deep" / "System" / "x.u", "misplaced");
        writeText(modsIniURL(), "[Mods]\nEnabled=Hats\nEnabled=Deep\n");
        RecordingServices services;
        Launcher ahead(services, std::nullopt);
        ahead.scanModsAhead();
        // Nothing waits for the walk here, so showing itself must have its result in place by the
        // time it returns.
        ahead.showing();
        Launcher loaded(services, std::nullopt);
        loaded.loadMods();
        QCOMPARE(shown(ahead), QStringLiteral("Hats Deep"));
        QCOMPARE(ahead.modsNotice(), loaded.modsNotice());
        // Two empty notices would also be equal, so the count makes sure there was one to compare.
        QCOMPARE(ahead.modsNotice().size(), 1);
        QCOMPARE(describe(ahead.startMapsValue()), QStringLiteral("[{label:Tower map:Tower mod:Hats}]"));

        Launcher overtaken(services, std::nullopt);
        overtaken.scanModsAhead();
        // The walk must finish while the ini still names both mods. If it read the later ini, its
        // result would match the load and the check would prove nothing.
        QThreadPool::globalInstance()->waitForDone();
        writeText(modsIniURL(), "[Mods]\nEnabled=Hats\n");
        overtaken.loadMods();
        overtaken.showing();
        QCOMPARE(shown(overtaken), QStringLiteral("Hats (Deep)"));
        QVERIFY(overtaken.modsNotice().isEmpty());
    }

    void startMapsFollowModsIni()
    {
        makeMods({ "Hats" });
        writeText(gameURL() / "Mods" / "Hats" / "Maps" / "Tower.unr", "map");
        writeText(modsIniURL(), "[Mods]\nEnabled=Hats\n");
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        launcher.updateStartMaps(); // before any load: the list on screen is still empty
        // The map is found although loadMods never ran, so the switches come from Mods.ini and not
        // from the list in memory.
        QCOMPARE(describe(launcher.startMapsValue()), QStringLiteral("[{label:Tower map:Tower mod:Hats}]"));
    }

    void aFailedSaveKeepsTheNewOrder_data()
    {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("Mods.ini is a folder") << false;
        QTest::newRow("read-only settings folder") << true;
    }

    // Rewriting such a file from empty text would lose every other line in it.
    void aModsIniThatIsNotUtf8IsLeftAsItIs()
    {
        makeMods({ "A", "B" });
        // The byte e9 followed by a space is not valid UTF-8. The CRLF line ends are part of the
        // comparison too.
        const std::string before = "; caf\xe9 settings\r\n[Other]\r\nKeep=1\r\n[Mods]\r\nEnabled=A\r\n";
        writeText(modsIniURL(), before);
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        launcher.loadMods();
        launcher.setMod("B", true);
        QCOMPARE(launcher.error(), std::optional<QString>("Could not save the mod list: Mods.ini is not UTF-8 text"));
        QCOMPARE(readText(modsIniURL()), before);
    }

    void aFailedSaveKeepsTheNewOrder()
    {
        QFETCH(bool, readOnlyFolder);
        // Root may write into a read-only folder, so the save would succeed and the row would fail
        // for no reason.
        if (readOnlyFolder && ::geteuid() == 0)
            QSKIP("folder permissions do not bind the superuser");
        makeMods({ "A", "B" });
        writeText(gameURL() / "Mods" / "B" / "Maps" / "Tower.unr", "map");
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        launcher.loadMods();
        std::filesystem::create_directories(settingsURL());
        // Without the write permission no file can be created in the folder, though it can still
        // be listed and entered.
        if (readOnlyFolder)
            std::filesystem::permissions(
                settingsURL(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        else
            std::filesystem::create_directories(modsIniURL());
        launcher.setMod("B", true);
        // The switch stays in memory although the save failed; the error tells the player that the
        // file does not have it.
        QCOMPARE(shown(launcher), QStringLiteral("B (A)"));
        QString reason = readOnlyFolder ? "Permission denied" : "Is a directory";
        QCOMPARE(launcher.error(), std::optional<QString>("Could not save the mod list: " + reason));
        // Mods.ini still switches B off, so the engine would not offer its map.
        QVERIFY(launcher.startMapsValue().isEmpty());
        // Gives the write permission back, as without it files in this folder could not be removed
        // later.
        std::filesystem::permissions(settingsURL(), std::filesystem::perms::owner_all);
    }
};

KELVANE_APP_TEST_MAIN(ModsTest)
#include "mods_test.moc"
