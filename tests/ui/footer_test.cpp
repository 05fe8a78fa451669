/*
 * Drives the launcher's window with keys and accessibility presses and checks its "More" menu, its
 * start map picker and its install and play buttons. A test that needs an installed game, bindings
 * or mods writes those files first, then makes a WindowFixture and opens it. The result is
 * compared with the launcher's own state, with files on disk, or with what fixture.services
 * recorded. What depends on another process or on the focus moving is waited for with the QTRY
 * macros; a plain QCOMPARE means the effect must be there as soon as the call returns. The tests
 * share one home folder, so game data is removed after each.
 */
#include "accessible_actions.h"
#include "core/game/locations.h"

#include <QQuickWindow>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

// The menu's entries as a screen reader finds them once "More" has opened it: "text" or "text (off)".
QStringList openMenu(WindowFixture& fixture)
{
    pressNode(accessibleNode(fixture.window.get(), QAccessible::ButtonMenu, "More"));
    QStringList entries;
    // "Open Logs" is the sign that the menu is up because it is there and on in every state tested
    // below. A menu that does not open only logs a warning here; the caller sees it as a list that
    // does not match.
    if (!QTest::qWaitFor([&] { return hasAccessibleNode(fixture.window.get(), QAccessible::MenuItem, "Open Logs"); }))
        qWarning() << "the menu did not open";
    for (const AccessibleNode& node : accessibleTree(fixture.window.get())) {
        if (node.state.invisible)
            continue;
        // On or off is read from the QML object's own "enabled" property, so "Remove Game…" while
        // playing becomes "Remove Game… (off)".
        if (node.role == QAccessible::MenuItem)
            entries << node.name + (node.interface->object()->property("enabled").toBool() ? "" : " (off)");
        if (node.role == QAccessible::Separator)
            entries << "-";
    }
    return entries;
}

// A failing QTRY_VERIFY marks the test as failed but returns only from this helper, so the calling
// test still runs on.
void closeMenu(WindowFixture& fixture)
{
    QTest::keyClick(fixture.window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!hasAccessibleNode(fixture.window.get(), QAccessible::MenuItem, "Open Logs"));
}

// The copy is made on the first call and used again for as long as its folder exists, so callers
// may ask for it repeatedly and must not change it.
QUrl sampleGame()
{
    std::filesystem::path copy = testHome().path() / "copies" / "Sample Game";
    if (!std::filesystem::exists(copy))
        makeSampleGame(copy, "US 1.53: exact");
    return QUrl::fromLocalFile(QString::fromStdString(copy.string()));
}

} // namespace

class FooterTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and after each data row, passed or failed. The
    // test's local WindowFixture is already destroyed by then, so the files go after the window.
    void cleanup() { removeGameData(); }

    void menuEntriesFollowTheState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("entries");
        // These entries end the list in every row and are never off, whatever the game is doing.
        const QStringList tail { "-", "Check for Updates", "Check for Updates Automatically",
            "About Kelvane Launcher" };
        QTest::newRow("not installed") << "not-installed"
                                       << QStringList { "Open Saved Games Folder (off)", "Open Logs",
                                              "Reset Settings\u2026 (off)", "Reset Gamepad Bindings\u2026 (off)",
                                              "Remove Game\u2026 (off)" }
                + tail;
        // The install marker alone turns on the saved games, settings and remove entries. No
        // DefUser.ini is written for this row, so there is no binding to reset.
        QTest::newRow("installed, no gamepad bindings")
            << "installed"
            << QStringList { "Open Saved Games Folder", "Open Logs", "Reset Settings\u2026",
                   "Reset Gamepad Bindings\u2026 (off)", "Remove Game\u2026" }
                + tail;
        QTest::newRow("installed, gamepad bindings")
            << "bindings"
            << QStringList { "Open Saved Games Folder", "Open Logs", "Reset Settings\u2026",
                   "Reset Gamepad Bindings\u2026", "Remove Game\u2026" }
                + tail;
        // Only removing the game is barred while setup runs; the bindings file is there, so its
        // reset stays on.
        QTest::newRow("setup running") << "installing"
                                       << QStringList { "Open Saved Games Folder", "Open Logs", "Reset Settings\u2026",
                                              "Reset Gamepad Bindings\u2026", "Remove Game\u2026 (off)" }
                + tail;
        // DefUser.ini holds gamepad bindings in this row too, so that entry is off because the
        // game is running, not for want of something to reset.
        QTest::newRow("playing") << "playing"
                                 << QStringList { "Open Saved Games Folder", "Open Logs", "Reset Settings\u2026",
                                        "Reset Gamepad Bindings\u2026 (off)", "Remove Game\u2026 (off)" }
                + tail;
    }

    void menuEntriesFollowTheState()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, entries);
        // The files are written before the fixture is made, so the launcher finds them from the
        // start and needs no refresh.
        if (state != "not-installed")
            writeInstallMarker("US 1.53: exact");
        // Two gamepad lines, JoyX and Joy1, and one keyboard line. The same string is compared
        // with the file at the end, so a rewrite that changed even the order or the line ends
        // would show.
        const std::string bindings = "[Engine.Input]\nJoyX=Axis aStrafe\nJoy1=Jump\nSpace=Jump\n";
        if (state != "not-installed" && state != "installed")
            writeText(settingsURL() / "DefUser.ini", bindings);
        WindowFixture fixture;
        // The installing and playing rows need setup or the game to be still running while the
        // menu is read. The other rows start neither.
        fixture.blockingSibling("KV1Setup");
        fixture.blockingSibling("Kelvane");
        fixture.open();
        if (state == "installing") {
            fixture.launcher->add({ sampleGame() });
            fixture.launcher->install();
            QTRY_VERIFY(fixture.launcher->running());
            QVERIFY(!fixture.item("install")->isEnabled());
        }
        if (state == "playing") {
            fixture.launcher->play();
            QTRY_VERIFY(fixture.launcher->playing());
        }
        // The whole list is compared, order and separator included, so an entry added to the menu
        // has to be added to each row as well.
        QCOMPARE(openMenu(fixture), entries);
        if (state == "bindings")
            fixture.screenshot("menu-open");
        if (state == "installed")
            fixture.screenshot("menu-entry-off");
        closeMenu(fixture);
        // Building the menu only counted the bindings.
        if (state != "not-installed" && state != "installed")
            QCOMPARE(readText(settingsURL() / "DefUser.ini"), bindings);
    }

    // Choosing an entry closes the menu, so it is opened anew before each press. The checks do not
    // wait: a command has to reach fixture.services before pressNode returns.
    void menuEntriesRunTheirCommands()
    {
        writeInstallMarker("US 1.53: exact");
        WindowFixture fixture;
        fixture.open();
        openMenu(fixture);
        pressNode(accessibleNode(fixture.window.get(), QAccessible::MenuItem, "About Kelvane Launcher"));
        QCOMPARE(fixture.services.aboutPanels.size(), size_t(1));
        openMenu(fixture);
        pressNode(accessibleNode(fixture.window.get(), QAccessible::MenuItem, "Remove Game\u2026"));
        QCOMPARE(fixture.services.questions.back().title, QStringLiteral("Remove game?"));
        QVERIFY(fixture.launcher->installed()); // cancelled
        openMenu(fixture);
        pressNode(accessibleNode(fixture.window.get(), QAccessible::MenuItem, "Open Logs"));
        QCOMPARE(fixture.services.opened.back(), fixture.launcher->logsURL());
        // A disabled entry does nothing, even when a screen reader presses it.
        openMenu(fixture);
        pressNode(accessibleNode(fixture.window.get(), QAccessible::MenuItem, "Reset Gamepad Bindings\u2026"));
        // The one question is the earlier "Remove game?". No bindings were written, so the reset
        // entry is off, and a second question would mean that it ran all the same.
        QCOMPARE(fixture.services.questions.size(), size_t(1));
    }

    // The enabled mod "Hats" brings one map, Tower.unr, which gives the picker a choice besides
    // the normal start. Index 0 stands for no start map and index 1 for "Tower".
    void startMapPickerAndTheNormalStart()
    {
        writeInstallMarker("US 1.53: exact");
        writeText(modsURL() / "Hats" / "Maps" / "Tower.unr", "map");
        writeText(modsIniURL(), "[Mods]\nEnabled=Hats\n");
        WindowFixture fixture;
        // The script stands in for the game: it writes each argument on a line of its own and ends
        // at once, so the test can read how it was started.
        fixture.bundle.script("Kelvane", "printf '%s\\n' \"$@\" > \"$HOME/engine-arguments\"\n");
        fixture.open();
        QQuickItem* picker = fixture.item("startMap");
        QTRY_VERIFY(shown(picker));
        QStringList choices = picker->property("model").toStringList();
        QCOMPARE(choices.first(), QStringLiteral("Game (normal start)"));
        QCOMPARE(choices.mid(1), fixture.launcher->startMapLabels());
        AccessibleNode node = accessibleNode(fixture.window.get(), QAccessible::ComboBox, "Start map");
        QVERIFY(node.interface);
        fixture.screenshot("footer-start-map");

        // Set from the launcher's side first: the picker has to follow to index 1 without being
        // touched.
        fixture.launcher->setProperty("startMapChoice", 1);
        QCOMPARE(fixture.launcher->startMap(), std::optional<QString>("Tower"));
        QCOMPARE(picker->property("currentIndex").toInt(), 1);
        // Chosen with the keyboard, as a user does.
        fixture.window->requestActivate();
        picker->forceActiveFocus();
        // On the closed picker Up steps from index 1 to 0, and the launcher then holds no map at
        // all rather than an empty name.
        QTest::keyClick(fixture.window.get(), Qt::Key_Up);
        QTRY_VERIFY(!fixture.launcher->startMap().has_value());
        QCOMPARE(picker->property("currentIndex").toInt(), 0);
        // The box keeps following the launcher after a choice.
        fixture.launcher->setProperty("startMapChoice", 1);
        // The key press left the picker at 0, so reaching 1 again shows that a user's choice did
        // not cut its link to the launcher.
        QCOMPARE(picker->property("currentIndex").toInt(), 1);
        QTest::keyClick(fixture.window.get(), Qt::Key_Up);
        QTRY_VERIFY(!fixture.launcher->startMap().has_value());
        pressNode(accessibleNode(fixture.window.get(), QAccessible::Button, "Play"));
        QTRY_VERIFY(std::filesystem::exists(testHome().path() / "engine-arguments"));
        // The shell creates the file before printf fills it, so its existence is not enough; once
        // the script has ended the arguments are complete.
        QTRY_VERIFY(!fixture.launcher->playing());
        QVERIFY(readText(testHome().path() / "engine-arguments").find("--map") == std::string::npos);
        // A file left behind would satisfy the wait for its existence at once in a later start,
        // before the script had run.
        std::filesystem::remove(testHome().path() / "engine-arguments");
    }

    // The keyboard is never left on the window itself: the menu and the picker's list give it back to the
    // control that opened them, marked as it was, and Play hands it on as it becomes "Playing…". While the
    // list is open its highlighted entry has the focus and is selected, so a screen reader follows the
    // arrows, and the closed picker reads as its chosen entry.
    void focusStaysOnAControl()
    {
        writeInstallMarker("US 1.53: exact");
        writeText(modsURL() / "Hats" / "Maps" / "Tower.unr", "map");
        writeText(modsIniURL(), "[Mods]\nEnabled=Hats\n");
        WindowFixture fixture;
        fixture.blockingSibling("Kelvane");
        fixture.open();
        QQuickWindow* window = fixture.window.get();
        window->requestActivate();
        // No item has active focus until the window itself is active, so the focus checks below
        // depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QQuickItem* more = fixture.item("more");
        QQuickItem* picker = fixture.item("startMap");
        QTRY_VERIFY(shown(picker));
        // Qt Quick Controls set visualFocus only when focus came by a keyboard reason such as Tab.
        // Hence the TabFocusReason below, and hence this also proves that the focus mark came
        // back, not just the focus.
        auto focusedWithMark = [window](QQuickItem* item) {
            return window->activeFocusItem() == item && item->property("visualFocus").toBool();
        };

        more->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(hasAccessibleNode(window, QAccessible::MenuItem, "Open Logs"));
        // Kept for later, as a row of the picker's list must be exactly as high as a row of the
        // menu.
        qreal menuRow = accessibleNode(window, QAccessible::MenuItem, "Open Logs").interface->rect().height();
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!hasAccessibleNode(window, QAccessible::MenuItem, "Open Logs"));
        QTRY_VERIFY(focusedWithMark(more));

        const QStringList choices = picker->property("model").toStringList();
        picker->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(window->activeFocusItem() != picker);
        // The list opens on entry 0, the normal start, so one Down highlights entry 1.
        QTest::keyClick(window, Qt::Key_Down);
        QTRY_COMPARE(window->activeFocusItem()->property("text").toString(), choices.at(1));
        QAccessibleInterface* entry = QAccessible::queryAccessibleInterface(window->activeFocusItem());
        QCOMPARE(entry->role(), QAccessible::ListItem);
        QVERIFY(entry->state().focused && entry->state().selected);
        QCOMPARE(entry->rect().height(), menuRow);
        fixture.screenshot("start-map-list");
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(focusedWithMark(picker));
        // Escape drops the highlight: entry 1 was only looked at, so there is still no start map.
        // The same keys ending in Return choose "Tower" below.
        QVERIFY(!fixture.launcher->startMap());
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(window->activeFocusItem() != picker);
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(focusedWithMark(picker));
        QCOMPARE(fixture.launcher->startMap(), std::optional<QString>("Tower"));

        AccessibleNode combo = accessibleNode(window, QAccessible::ComboBox, "Start map");
        QVERIFY(combo.state.hasPopup);
        QVERIFY(combo.interface->textInterface());
        QCOMPARE(combo.interface->textInterface()->text(0, -1), choices.at(1));
        QStringList selected;
        // The list is closed again here, yet its entries are still in the picker's tree. Exactly
        // one may be selected, so entry 0 must have lost its mark when entry 1 was chosen.
        for (const AccessibleNode& node : accessibleTree(picker))
            if (node.role == QAccessible::ListItem && node.state.selected)
                selected << node.name;
        QCOMPARE(selected, QStringList { choices.at(1) });
        QVERIFY(accessibleNode(window, QAccessible::ButtonMenu, "More").state.hasPopup);

        QQuickItem* play = fixture.item("play");
        play->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(fixture.launcher->playing());
        // The content item holds the focus when no control does, which would leave the keyboard on
        // the window itself. The checks after this ask for a different control than Play that is
        // enabled, visible and marked.
        QTRY_VERIFY(window->activeFocusItem() != window->contentItem());
        QQuickItem* now = window->activeFocusItem();
        QVERIFY(now && now != play && now->isEnabled() && now->isVisible());
        QVERIFY(now->property("visualFocus").toBool());
        // A second Space does what the focused control says, not nothing.
        QVERIFY(QAccessible::queryAccessibleInterface(now)->actionInterface());
        fixture.screenshot("focus-after-play");
    }

    void returnInstallsThenPlays()
    {
        qputenv("KELVANE_STANDIN_SECONDS", "1");
        WindowFixture fixture;
        fixture.open();
        fixture.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(fixture.window.get()));
        // Tab reaches "Choose…"; Return opens the open panel, which hands back the sample copy.
        fixture.services.choices.push_back({ sampleGame() });
        QTest::keyClick(fixture.window.get(), Qt::Key_Tab);
        QTRY_VERIFY(fixture.item("choose")->hasActiveFocus());
        // The panel's answer was queued above, before this key, because the panel is asked and the
        // input added while the key press is being handled.
        QTest::keyClick(fixture.window.get(), Qt::Key_Return);
        QCOMPARE(fixture.services.panelMessages.size(), 1);
        QCOMPARE(fixture.launcher->inputs().size(), 1);
        QCOMPARE(fixture.item("install")->property("text").toString(), QStringLiteral("Install"));
        QVERIFY(fixture.item("install")->width() >= 110 + 44);

        // With the keyboard on no button, Return presses the default action: Install, then Play.
        fixture.window->mainView()->forceActiveFocus();
        // Focus is taken off "Choose…" first, since Return on a focused button presses that button
        // and not the default action.
        QTest::keyClick(fixture.window.get(), Qt::Key_Return);
        // Both conditions are needed: Return means Play only once the game is installed and setup
        // has ended. The limit is 20 seconds because the usual 5 of QTRY_VERIFY may be too short
        // for a setup run.
        QTRY_VERIFY_WITH_TIMEOUT(fixture.launcher->installed() && !fixture.launcher->running(), 20000);
        QCOMPARE(fixture.launcher->edition(), std::optional<QString>("US 1.53: exact"));
        QVERIFY(shown(fixture.item("play")));
        fixture.window->mainView()->forceActiveFocus();
        QTest::keyClick(fixture.window.get(), Qt::Key_Return);
        QTRY_VERIFY(fixture.launcher->playing());
        QCOMPARE(fixture.item("play")->property("text").toString(), QStringLiteral("Playing\u2026"));
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.launcher->playing(), 20000);
        // The variable belongs to the whole test process, so left set it would carry over into
        // whatever runs next.
        qunsetenv("KELVANE_STANDIN_SECONDS");
    }
};

// A Q_OBJECT class declared in a .cpp needs moc's output included after the class, hence the
// include that follows.
KELVANE_UI_TEST_MAIN(FooterTest)
#include "footer_test.moc"
