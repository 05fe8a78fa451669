/*
 * Opens the launcher window over mod folders, a mod list file and an install marker on disk, and
 * checks the card of an installed game from two sides: the Qt Quick items found by name and the
 * accessibility tree. The starting files are written before the fixture opens its window; a test
 * then presses or toggles accessible nodes, or calls the launcher, and looks for the outcome in
 * the rows, in the launcher's lists and in the mods file. What follows an action is mostly polled,
 * as rows and files may change after the call returns. The tests share one place on disk, so what
 * one leaves there has to go before the next starts.
 */
#include "accessible_actions.h"
#include "core/game/locations.h"

using namespace kelvane;
using namespace kelvane::testing;

namespace {

// A mod here is a folder with one file in System: "Hats" becomes Hats/System/Hats.u under the mods
// folder.
void makeMod(const std::string& name) { writeText(modsURL() / name / "System" / (name + ".u"), "code"); }

// Looks the row up afresh on each call by "mod " and the mod's name. Tests poll this pointer until
// it is not null before they look inside the row.
QQuickItem* modRow(const WindowFixture& fixture, const std::string& name) { return viewItem(fixture, "mod " + name); }

} // namespace

class InstalledCardTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function, a failed one too, so a marker or mod list never
    // becomes the next test's starting state.
    void cleanup() { removeGameData(); }

    void noModsAndNoEdition()
    {
        // Called without a text here, and the edition chip is expected hidden; the next test
        // passes "US 1.53: exact" and expects the chip.
        writeInstallMarker();
        WindowFixture fixture;
        fixture.open();
        QVERIFY(shown(fixture.item("installedCard")));
        QVERIFY(shown(fixture.item("installedLabel")));
        QVERIFY(!shown(fixture.item("editionChip")));
        QVERIFY(shown(fixture.item("noMods")));
        QVERIFY(!shown(fixture.item("modRows")));
        QVERIFY(!shown(fixture.item("orderHint")));
        QVERIFY(!shown(fixture.item("modsNotice")));
        for (const char* button : { "Saved Games", "Logs", "Open Mods Folder", "Refresh" })
            QVERIFY2(hasAccessibleNode(fixture.window.get(), QAccessible::Button, button), button);
        QCOMPARE(accessibleNode(fixture.window.get(), QAccessible::Button, "Refresh").description,
            QStringLiteral("Refresh"));
        fixture.screenshot("installed-no-mods");

        pressNode(accessibleNode(fixture.window.get(), QAccessible::Button, "Saved Games"));
        pressNode(accessibleNode(fixture.window.get(), QAccessible::Button, "Open Mods Folder"));
        // The list keeps the order of the presses, so this also fails if a press opens its folder
        // twice or opens the other one.
        QCOMPARE(fixture.services.opened, (QList<QUrl> { fixture.launcher->savesURL(), fixture.launcher->modsURL() }));
        QVERIFY(std::filesystem::is_directory(savesURL()));
    }

    void switchingAndOrderingMods()
    {
        writeInstallMarker("US 1.53: exact");
        for (const char* folder : { "System", "Maps" })
            std::filesystem::create_directories(gameURL() / folder);
        for (const char* mod : { "Bright Lanterns", "Deep Roads", "Old Harbour" })
            makeMod(mod);
        // Old Harbour is the one mod here with a map, and startMap is expected at the end, once
        // this mod is on.
        writeText(modsURL() / "Old Harbour" / "Maps" / "Harbour.unr", "map");
        WindowFixture fixture;
        fixture.open();
        QVERIFY(shown(fixture.item("editionChip")));
        QTRY_VERIFY(modRow(fixture, "Deep Roads"));
        // All off: no arrows, no hint.
        QVERIFY(!shown(child(modRow(fixture, "Deep Roads"), "moveUp")));
        QVERIFY(!shown(fixture.item("orderHint")));
        fixture.screenshot("mods-all-off");

        toggleNode(accessibleNode(fixture.window.get(), QAccessible::CheckBox, "Deep Roads"));
        // The file is waited for as well as the switch below: a toggle has to reach the disk, not
        // just the window.
        QTRY_VERIFY(readText(modsIniURL()).find("Deep Roads") != std::string::npos);
        // The node is looked up again because its state is a copy taken when it was read; the one
        // toggled above would still say unchecked.
        QTRY_VERIFY(accessibleNode(fixture.window.get(), QAccessible::CheckBox, "Deep Roads").state.checked);
        QQuickItem* deep = modRow(fixture, "Deep Roads");
        // The one switched-on mod: both arrows shown (built just after the frame that shows the row), dimmed
        // and disabled; the row tinted; the hint shown.
        for (const char* arrow : { "moveUp", "moveDown" }) {
            QTRY_VERIFY(shown(child(deep, arrow)));
            QVERIFY(!child(deep, arrow)->isEnabled());
            QVERIFY(child(deep, arrow)->property("dimmed").toBool());
        }
        QVERIFY(shown(fixture.item("orderHint")));
        // The tolerance allows for a colour kept in 8 bits per channel: 0.04 of 255 is 10.2,
        // stored as 10, which reads back as 0.0392. The next step, 11, reads as 0.0431 and fails.
        QVERIFY(std::abs(deep->property("color").value<QColor>().alphaF() - 0.04) < 0.002);
        fixture.screenshot("mods-one-on");

        toggleNode(accessibleNode(fixture.window.get(), QAccessible::CheckBox, "Old Harbour"));
        QTRY_VERIFY(readText(modsIniURL()).find("Old Harbour") != std::string::npos);
        // With two mods on, Deep Roads is first, as it was switched on first: it can go down but
        // not up.
        QTRY_VERIFY(child(modRow(fixture, "Deep Roads"), "moveDown")->isEnabled());
        QVERIFY(!child(modRow(fixture, "Deep Roads"), "moveUp")->isEnabled());
        QAccessibleInterface* down
            = QAccessible::queryAccessibleInterface(child(modRow(fixture, "Deep Roads"), "moveDown"));
        QCOMPARE(down->text(QAccessible::Name), QStringLiteral("Move Deep Roads down"));
        // pressNode takes a node, so one is put together from the interface and its role; the
        // other three fields stay empty.
        pressNode({ down, down->role(), {}, {}, {} });
        // find gives npos, the largest value, for a missing name, so this cannot pass without Old
        // Harbour in the file. Deep Roads led before the press, so the reversed order shows the
        // move was written.
        QTRY_VERIFY(readText(modsIniURL()).find("Old Harbour") < readText(modsIniURL()).find("Deep Roads"));
        QCOMPARE(fixture.launcher->modList()->enabledCount(), 2);
        QVERIFY(!shown(fixture.item("modsNotice")));
        QTRY_VERIFY(shown(fixture.item("startMap")));
        fixture.screenshot("mods-two-on");

        // Switching off through the switch puts the row back among the others without arrows.
        toggleNode(accessibleNode(fixture.window.get(), QAccessible::CheckBox, "Deep Roads"));
        QTRY_VERIFY(readText(modsIniURL()).find("Deep Roads") == std::string::npos);
        QTRY_VERIFY(!shown(child(modRow(fixture, "Deep Roads"), "moveUp")));
        QVERIFY(!child(modRow(fixture, "Deep Roads"), "switch")->property("checked").toBool());
    }

    void missingFolderAndNotice()
    {
        writeInstallMarker("UK 1.1: supported");
        makeMod("Hats");
        // Unpacked one level too deep: its files sit in a folder the game does not know.
        writeText(modsURL() / "Boxed" / "Boxed" / "System" / "Boxed.u", "code");
        // Three cases side by side: Gone is listed but has no folder, Boxed is listed and has a
        // folder with nothing at the right depth, and Hats has a good folder but is not listed.
        writeText(modsIniURL(), "[Mods]\nEnabled=Gone\nEnabled=Boxed\n");
        WindowFixture fixture;
        fixture.open();
        QTRY_VERIFY(modRow(fixture, "Gone"));
        QVERIFY(shown(child(modRow(fixture, "Gone"), "folderMissing")));
        QVERIFY(!shown(child(modRow(fixture, "Hats"), "folderMissing")));
        QVERIFY(hasAccessibleNode(fixture.window.get(), QAccessible::StaticText, "folder missing"));
        QVERIFY(shown(fixture.item("modsNotice")));
        // Read from the rows by index, "noticeLine 0" onwards, so the comparison covers the order
        // of the lines as well as their wording.
        QStringList lines;
        for (qsizetype index = 0; index < fixture.launcher->modsNotice().size(); ++index)
            lines << child(viewItem(fixture, "noticeLine " + std::to_string(index)), "noticeText")
                         ->property("text")
                         .toString();
        QCOMPARE(lines, fixture.launcher->modsNotice());
        fixture.screenshot("mods-missing-and-notice");
    }

    void refreshReadsAsideAndNeverUndoesANewerList()
    {
        writeInstallMarker("US 1.53: exact");
        makeMod("Hats");
        WindowFixture fixture;
        fixture.open();
        // Made after the window is open, so its row depends on the folder being read again.
        makeMod("Deep");
        pressNode(accessibleNode(fixture.window.get(), QAccessible::Button, "Refresh"));
        QTRY_VERIFY(modRow(fixture, "Deep"));
        QCOMPARE(fixture.launcher->mods().size(), size_t(2));

        // A switch flipped while a walk is under way is newer than what the walk found.
        pressNode(accessibleNode(fixture.window.get(), QAccessible::Button, "Refresh"));
        // Called straight after the press, with no wait between, so that the change falls into the
        // walk.
        fixture.launcher->setMod("Hats", true);
        // A fixed wait, because the point is that nothing changes: a polled check would pass at
        // once, before the walk's result could arrive and switch Hats off again.
        QTest::qWait(300);
        QCOMPARE(fixture.launcher->modList()->enabledCount(), 1);
        QVERIFY(fixture.launcher->mods().front().enabled);
    }

    void whilePlayingOnlyTheFoldersStayUsable()
    {
        writeInstallMarker("US 1.53: exact");
        makeMod("Hats");
        makeMod("Deep");
        writeText(modsIniURL(), "[Mods]\nEnabled=Hats\nEnabled=Deep\n");
        WindowFixture fixture;
        // Set up before play(), so that the started game keeps running while the controls are
        // checked.
        fixture.blockingSibling("Kelvane");
        fixture.open();
        fixture.launcher->play();
        QTRY_VERIFY(fixture.launcher->playing());
        // One switch is polled until the window has followed the launcher; the rest are then
        // checked directly.
        QTRY_VERIFY(!child(modRow(fixture, "Hats"), "switch")->isEnabled());
        for (const char* mod : { "Hats", "Deep" }) {
            QVERIFY(!child(modRow(fixture, mod), "switch")->isEnabled());
            QVERIFY(!child(modRow(fixture, mod), "moveUp")->isEnabled());
            QVERIFY(!child(modRow(fixture, mod), "moveDown")->isEnabled());
        }
        // Not dimmed: they could move, just not now.
        QVERIFY(!child(modRow(fixture, "Hats"), "moveDown")->property("dimmed").toBool());
        for (const char* name : { "savedGames", "logs", "openMods", "refresh" })
            QVERIFY2(fixture.item(name)->isEnabled(), name);
        QVERIFY(!fixture.item("play")->isEnabled());
        QCOMPARE(fixture.item("play")->property("text").toString(), QStringLiteral("Playing\u2026"));
        // A press that reaches a disabled switch anyway changes nothing.
        toggleNode(accessibleNode(fixture.window.get(), QAccessible::CheckBox, "Hats"));
        // Both mods were on in the file, so a toggle that got through would leave one.
        QCOMPARE(fixture.launcher->modList()->enabledCount(), 2);
        fixture.screenshot("playing");
    }
};

KELVANE_UI_TEST_MAIN(InstalledCardTest)
#include "installed_card_test.moc"
