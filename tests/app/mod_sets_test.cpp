/*
 * Checks the ways a Launcher can swap its whole list of enabled mods in one step: the mods
 * recorded in a save slot, the mods of the last run that ended well, and sets saved under a name.
 * The tests lay out a game folder on disk, build a Launcher over recording services, act on it,
 * and compare both what it reports and the text of Mods.ini. Small helpers flatten the launcher's
 * lists into strings, so one comparison covers order, state and wording. The folder is emptied
 * before each test, so a test has to write its files before it creates the launcher that reads
 * them.
 */
#include "app/launcher.h"
#include "app/mods_watcher.h"
#include "app_fixture.h"
#include "core/game/locations.h"
#include "core/mods/last_good_mods.h"
#include "core/mods/mods_ini.h"
#include "recording_services.h"

#include <QSignalSpy>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

// Hats, Boots and Capes, with the game's own folders, so the stand-in engine and the start maps see them.
void installGame()
{
    writeText(gameURL() / ".kv1-installed", "edition=US 1.53: exact\n");
    // Maps stays empty, so a start map that turns up later can only have come from a mod's folder.
    std::filesystem::create_directories(gameURL() / "Maps");
    writeText(gameURL() / "System" / "Default.ini", "[Core.System]\nPaths=../Maps/*.unr\n");
    for (const char* mod : { "Hats", "Boots", "Capes" })
        std::filesystem::create_directories(modsURL() / mod / "System");
}

// The list as "name" for switched-on mods and "(name)" for switched-off ones.
QString shown(const Launcher& launcher)
{
    // Items keep the launcher's order, so comparing the string checks the order as well as which
    // mods are on.
    QStringList items;
    for (const Mod& mod : launcher.mods())
        items << (mod.enabled ? QString::fromStdString(mod.name) : "(" + QString::fromStdString(mod.name) + ")");
    return items.join(' ');
}

// Four bytes, lowest first: 5 becomes 05 00 00 00. The value is made unsigned before shifting, so
// a negative one would not drag its sign bit along.
std::string integer(std::int32_t value)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF));
    return bytes;
}

// The start of a save that lists its mods: a tag led by its length, the number 5, the count, then
// the names, with a length byte before each. For Boots alone, that ends in 01 00 00 00, 05 and
// "Boots".
std::string slotHeader(const QStringList& mods)
{
    std::string bytes = "\x06KV1SAV" + integer(5) + integer(static_cast<std::int32_t>(mods.size()));
    // The length is taken from the UTF-8 bytes, not from the characters, because toStdString
    // appends UTF-8 too. One byte holds it, so a name must stay under 256 bytes.
    for (const QString& mod : mods)
        bytes += static_cast<char>(mod.toUtf8().size()) + mod.toStdString();
    return bytes;
}

// Carries 2 where slotHeader has 5 and stops there, with neither count nor names. The launcher
// treats such a slot as saved without mods.
const std::string legacySlot = "\x06KV1SAV" + integer(2);

// Gives "line:slot:text", as in "1:2:Use Its Mods": the notice line counted from 0, the slot from
// 1. The text is filled in last, so a percent sign in it is not taken for a placeholder.
QString choices(const Launcher& launcher)
{
    QStringList items;
    for (const SlotModsChoice& choice : launcher.slotModsChoices())
        items << QStringLiteral("%1:%2:%3").arg(choice.line).arg(choice.slot).arg(choice.text);
    return items.join(", ");
}

// A star marks a set that equals the mods now on. Several can have one at once, since different
// names may hold the same mods.
QString sets(const Launcher& launcher)
{
    QStringList items;
    for (const ModSetEntry& entry : launcher.modSets())
        items << (entry.current ? "*" : "") + entry.name;
    return items.join(", ");
}

QString iniMods() { return QString::fromStdString(readText(modsIniURL())); }

// A refresh that must not happen can only be shown by waiting longer than one would take to
// arrive.
void waitPastSettling() { QTest::qWait(static_cast<int>(ModsWatcher::settleTime.count()) * 3); }

} // namespace

class ModSetsTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test and each data row, so a Mods.ini or a removed mod folder
    // from one row can't affect the next.
    void init()
    {
        removeGameData();
        qputenv("KELVANE_STANDIN_SECONDS", "0.1");
    }

    // The slot's mods in its order, matched ignoring case, every other mod off; or nothing changed and
    // the warning naming what is gone. Written once, as a switch is: the watcher takes it as seen.
    void slotMods_data()
    {
        QTest::addColumn<QString>("slot"); // "legacy", or the mods joined by |
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("warning");
        QTest::newRow("present") << "Boots|Hats"
                                 << "Boots Hats (Capes)"
                                 << "";
        // The slot's spelling is used for matching alone; the list and Mods.ini keep the folder's
        // spelling, Hats and not hats.
        QTest::newRow("other case") << "hats|BOOTS"
                                    << "Hats Boots (Capes)"
                                    << "";
        // Hats is present, yet it stays off: one missing mod is enough to leave the whole list as
        // it was, with Capes on.
        QTest::newRow("missing") << "Hats|Gone|Lost"
                                 << "Capes (Boots) (Hats)"
                                 << "Slot 2 needs mods that are not in the Mods folder: Gone, Lost.";
        QTest::newRow("legacy") << "legacy"
                                << "(Boots) (Capes) (Hats)"
                                << "";
    }
    void slotMods()
    {
        QFETCH(QString, slot);
        QFETCH(QString, after);
        QFETCH(QString, warning);
        installGame();
        // The comment and the other section are there to show that a switch rewrites the Enabled
        // lines and leaves the rest of the file alone.
        const std::string before = "; mine\n[Mods]\nEnabled=Capes\n\n[Other]\nKey=1\n";
        writeText(modsIniURL(), before);
        // Files count from 0 and slots from 1, so save1 is slot 2.
        writeText(gameURL() / "Save" / "save1.kv1sav", slot == "legacy" ? legacySlot : slotHeader(slot.split('|')));
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        launcher.loadMods();
        launcher.setWatchMods(true);
        QCOMPARE(choices(launcher), QStringLiteral("0:2:Use Its Mods"));
        QVERIFY(launcher.modSetsAllowed());

        // Created after loading, so it counts the signals of the switch alone.
        QSignalSpy modsChanged(&launcher, &Launcher::modsChanged);
        launcher.useSlotMods(2);
        QCOMPARE(shown(launcher), after);
        QCOMPARE(describe(launcher.warningValue()), warning.isEmpty() ? QStringLiteral("absent") : warning);
        QVERIFY(!launcher.error());
        if (!warning.isEmpty()) {
            QCOMPARE(readText(modsIniURL()), before);
            QCOMPARE(modsChanged.size(), 0);
            return;
        }
        QCOMPARE(modsChanged.size(), 1);
        // The expected lines come from the launcher's list, which was already compared with the
        // row. In the legacy row there are none, and [Mods] is left empty.
        QStringList enabled;
        for (const Mod& mod : launcher.mods())
            if (mod.enabled)
                enabled << QString::fromStdString(mod.name);
        QString entries;
        for (const QString& name : enabled)
            entries += "Enabled=" + name + "\n";
        QCOMPARE(iniMods(), "; mine\n[Mods]\n" + entries + "\n[Other]\nKey=1\n");
        QVERIFY(launcher.modsNotice().isEmpty());
        QCOMPARE(choices(launcher), QString());
        // Only a refresh would pick up a map added inside a switched-on mod now; none comes.
        if (!enabled.isEmpty())
            writeText(modsURL() / enabled.first().toStdString() / "Maps" / "Tower.unr", "");
        waitPastSettling();
        QCOMPARE(launcher.startMaps().size(), size_t(0));
    }

    // One control for a line about one slot, a menu entry per slot for a line about several.
    void slotChoicesFollowTheNotice()
    {
        installGame();
        writeText(modsIniURL(), "[Mods]\nEnabled=Hats\n");
        writeText(gameURL() / "Save" / "save0.kv1sav", slotHeader({ "Boots" }));
        writeText(gameURL() / "Save" / "save1.kv1sav", legacySlot);
        writeText(gameURL() / "Save" / "save2.kv1sav", slotHeader({}));
        writeText(gameURL() / "Save" / "save3.kv1sav", slotHeader({ "HATS" }));
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        launcher.loadMods();
        QCOMPARE(choices(launcher),
            QStringLiteral("0:1:Use the Mods of Slot 1, 0:3:Use the Mods of Slot 3, 1:2:Use Its Mods"));
        QCOMPARE(launcher.slotModsChoices().at(2).help,
            QStringLiteral("Switch every mod off, as slot 2 was saved without mods"));
        launcher.useSlotMods(3);
        QCOMPARE(shown(launcher), QStringLiteral("(Boots) (Capes) (Hats)"));
        // With every mod off, slots 2 and 3 now agree with the list and drop out, while slot 4,
        // which wants Hats, comes in.
        QCOMPARE(choices(launcher), QStringLiteral("0:1:Use the Mods of Slot 1, 0:4:Use the Mods of Slot 4"));
        launcher.useSlotMods(6);
        QCOMPARE(describe(launcher.warningValue()), QStringLiteral("Slot 6 has no save."));
        // A set switched on in full takes back the warning it gave.
        launcher.useSlotMods(1);
        QCOMPARE(shown(launcher), QStringLiteral("Boots (Capes) (Hats)"));
        QVERIFY(!launcher.warning());
    }

    // Recorded on a good end only; offered after an error while the mods differ, gone once they change.
    void theLastSetThatPlayed()
    {
        installGame();
        writeText(modsIniURL(), "[Mods]\nEnabled=Hats\n");
        RecordingServices services;
        TestBundle bundle;
        bundle.script("Kelvane", "echo '[Mods] Boots is broken'; exit 5");
        Launcher launcher(services, bundle.path());
        QSignalSpy offered(&launcher, &Launcher::lastGoodOfferedChanged);
        // A failed check in here returns from the lambda alone, so the test goes on with the lines
        // after the call.
        auto playToTheEnd = [&] {
            launcher.play();
            QVERIFY(launcher.playing());
            QVERIFY(!launcher.modSetsAllowed());
            QTRY_VERIFY_WITH_TIMEOUT(!launcher.playing(), 20000);
        };
        playToTheEnd();
        QVERIFY(launcher.error());
        QVERIFY(!launcher.lastGoodOffered()); // none recorded
        QCOMPARE(lastGoodMods(gameURL()), std::nullopt);

        bundle.script("Kelvane", "exit 0");
        launcher.setMod("Capes", true);
        playToTheEnd();
        QVERIFY(!launcher.error());
        QCOMPARE(lastGoodMods(gameURL()), (std::vector<std::string> { "Hats", "Capes" }));

        bundle.script("Kelvane", "echo '[Mods] Boots is broken'; exit 5");
        playToTheEnd();
        QVERIFY(!launcher.lastGoodOffered()); // the same mods failed
        // The mods are now Hats, Capes and Boots, which differ from the recorded Hats and Capes,
        // so this failure brings the offer. The failed run must not replace the record.
        launcher.setMod("Boots", true);
        playToTheEnd();
        QVERIFY(launcher.lastGoodOffered());
        QCOMPARE(launcher.lastGoodText(), QStringLiteral("Go Back to the Mods That Last Worked"));
        QCOMPARE(lastGoodMods(gameURL()), (std::vector<std::string> { "Hats", "Capes" }));
        // Gives Hats, Boots, Capes. The same mods in another order already count as a change, and
        // that withdraws the offer.
        launcher.moveMod("Boots", -1);
        QVERIFY(!launcher.lastGoodOffered());
        // One signal for the offer appearing and one for it going; the earlier failures without an
        // offer sent none.
        QCOMPARE(offered.size(), 2);

        playToTheEnd();
        QVERIFY(launcher.lastGoodOffered());
        launcher.useLastGoodMods();
        QCOMPARE(shown(launcher), QStringLiteral("Hats Capes (Boots)"));
        QCOMPARE(iniMods(), QStringLiteral("[Mods]\nEnabled=Hats\nEnabled=Capes\n"));
        QVERIFY(!launcher.lastGoodOffered());
        QVERIFY(launcher.error()); // the banner stays; only its offer goes

        // A set that cannot come back whole changes nothing.
        launcher.setMod("Boots", true);
        playToTheEnd();
        std::filesystem::remove_all(modsURL() / "Capes");
        launcher.useLastGoodMods();
        QCOMPARE(describe(launcher.warningValue()),
            QStringLiteral("The set that last worked needs mods that are not in the Mods folder: Capes."));
        // Capes keeps its entry although its folder is gone, because the refused switch does not
        // write the file.
        QCOMPARE(iniMods(), QStringLiteral("[Mods]\nEnabled=Hats\nEnabled=Capes\nEnabled=Boots\n"));
        // A new start takes the error, and the offer with it.
        bundle.script("Kelvane", "sleep 0.5");
        launcher.play();
        QVERIFY(!launcher.lastGoodOffered() || launcher.error());
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.playing(), 20000);
    }

    void savedSets()
    {
        installGame();
        writeText(modsIniURL(), "[Mods]\nEnabled=Hats\nEnabled=Boots\n");
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        launcher.loadMods();
        QCOMPARE(launcher.saveModSet("Travel"), Launcher::ModSetSave::Saved);
        QCOMPARE(sets(launcher), QStringLiteral("*Travel"));

        launcher.setMod("Capes", true);
        QCOMPARE(sets(launcher), QStringLiteral("Travel"));
        QVERIFY(launcher.modSetNameUsed("TRAVEL"));
        // Names are compared ignoring case, so travel collides with Travel. Passing true replaces
        // the set and takes over the new spelling.
        QCOMPARE(launcher.saveModSet("travel"), Launcher::ModSetSave::NameUsed);
        QCOMPARE(sets(launcher), QStringLiteral("Travel"));
        QCOMPARE(launcher.saveModSet("travel", true), Launcher::ModSetSave::Saved);
        QCOMPARE(sets(launcher), QStringLiteral("*travel"));

        // Names that can't all serve as file names: a slash, two dots, outer spaces, and 300
        // letters of two UTF-8 bytes each, 600 in all, where common file systems stop at 255. They
        // must come back unaltered.
        const QString cyrillic = QString::fromUtf8("Снаряжение и шляпы");
        const QString longName(300, QChar(0x0416));
        for (const QString& name :
            { QStringLiteral("a/b"), QStringLiteral(".."), QStringLiteral(" two  spaces "), cyrillic, longName })
            QCOMPARE(launcher.saveModSet(name), Launcher::ModSetSave::Saved);
        QVERIFY(!launcher.error());
        // All are starred but hold the same three mods, as nothing was switched between the saves.
        QCOMPARE(sets(launcher), "* two  spaces , *.., *a/b, *travel, *" + longName + ", *" + cyrillic);

        launcher.setMod("Capes", false);
        launcher.setMod("Hats", false);
        // Capes went off first and Hats second, and Hats stands ahead: a mod switched off lands
        // right behind those still on.
        QCOMPARE(shown(launcher), QStringLiteral("Boots (Hats) (Capes)"));
        launcher.useModSet("A/B");
        QCOMPARE(shown(launcher), QStringLiteral("Hats Boots Capes"));
        QCOMPARE(iniMods(), QStringLiteral("[Mods]\nEnabled=Hats\nEnabled=Boots\nEnabled=Capes\n"));

        // Without the mods that are gone, which the warning names.
        launcher.setMod("Hats", false);
        std::filesystem::remove_all(modsURL() / "Capes");
        // Unlike a slot or the last good mods, a named set is applied as far as it can be: Hats
        // and Boots come on, and the warning names Capes.
        launcher.useModSet(longName);
        QCOMPARE(shown(launcher), QStringLiteral("Hats Boots"));
        QCOMPARE(describe(launcher.warningValue()),
            "The set " + longName + " is on without the mods that are not in the Mods folder: Capes.");

        launcher.deleteModSet("..");
        QCOMPARE(services.trashed.size(), 1);
        QVERIFY(
            services.trashed.first().startsWith(QString::fromStdString((gameURL() / "KelvaneData/ModSets/").string())));
        QVERIFY(!launcher.modSetNameUsed(".."));
        launcher.useModSet("..");
        // The three dots are the name .. followed by the sentence's full stop.
        QCOMPARE(describe(launcher.errorValue()), QStringLiteral("There is no set named ..."));
    }

    // While the game runs, no set changes the mods.
    void refusedWhileTheGamePlays()
    {
        installGame();
        writeText(modsIniURL(), "[Mods]\nEnabled=Hats\n");
        writeText(gameURL() / "Save" / "save0.kv1sav", slotHeader({ "Boots" }));
        RecordingServices services;
        TestBundle bundle;
        // Long enough for the calls below to run while the game is still up.
        bundle.script("Kelvane", "sleep 1");
        Launcher launcher(services, bundle.path());
        launcher.loadMods();
        QCOMPARE(launcher.saveModSet("Mine"), Launcher::ModSetSave::Saved);
        launcher.play();
        QVERIFY(launcher.playing());
        QVERIFY(!launcher.modSetsAllowed());
        launcher.useSlotMods(1);
        launcher.useModSet("Mine");
        launcher.deleteModSet("Mine");
        // Other is a free name, so the answer is Refused because of the running game and not
        // NameUsed.
        QCOMPARE(launcher.saveModSet("Other"), Launcher::ModSetSave::Refused);
        QCOMPARE(iniMods(), QStringLiteral("[Mods]\nEnabled=Hats\n"));
        QCOMPARE(sets(launcher), QStringLiteral("*Mine"));
        QVERIFY(services.trashed.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.playing(), 20000);
        QVERIFY(launcher.modSetsAllowed());
    }
};

KELVANE_APP_TEST_MAIN(ModSetsTest)
#include "mod_sets_test.moc"
