#include "accessible_actions.h"
#include "core/game/locations.h"

#include <QQuickWindow>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

const QString keptText
    = QStringLiteral(" is moved to the Trash. Saved games, settings and mods are kept. Your own game "
                     "files are not touched.");
const QString allText
    = QStringLiteral(" is moved to the Trash, with your saved games, settings and mods. Your own game "
                     "files are not touched.");

// An installed game with both settings files, one holding gamepad bindings, and a saved game.
void installGame()
{
    writeInstallMarker("US 1.53: exact");
    writeText(settingsURL() / "Default.ini", "[Kelvane]\nGamepadBindingsSaved=True\n");
    writeText(settingsURL() / "DefUser.ini", "[Engine.Input]\nJoyX=Axis aStrafe\nSpace=Jump\n");
    writeText(gameURL() / "Save" / "Save1.sav", "saved");
    writeText(gameURL() / "System" / "Kelvane.exe", "game");
}

// The window with the launcher asking the window's own panels.
void openWindow(WindowFixture& fixture)
{
    fixture.desktop = std::make_unique<QtPlatformServices>();
    fixture.open();
}

QObject* layer(const WindowFixture& fixture) { return fixture.window->mainView()->findChild<QObject*>("dialogLayer"); }

// A layer not made yet has no panel open: it is made when the first panel is asked for.
bool panelOpen(const WindowFixture& fixture)
{
    QObject* shown = layer(fixture);
    return shown && shown->property("opened").toBool();
}

QQuickItem* panelContent(const WindowFixture& fixture)
{
    return layer(fixture)->property("contentItem").value<QQuickItem*>();
}

QQuickItem* panelItem(const WindowFixture& fixture, const char* name) { return child(panelContent(fixture), name); }

QQuickItem* focused(const WindowFixture& fixture) { return fixture.window->activeFocusItem(); }

QString focusedName(const WindowFixture& fixture)
{
    QQuickItem* item = focused(fixture);
    return item ? item->objectName() : QString();
}

// The "More" menu is made when first opened.
bool menuShown(const WindowFixture& fixture)
{
    QObject* menu = fixture.window->mainView()->findChild<QObject*>("moreMenu");
    return menu && menu->property("visible").toBool();
}

// As a keyboard player does it: Space on "More", down the menu to the entry, Return.
void chooseFromMenu(WindowFixture& fixture, const QString& entry)
{
    QQuickItem* more = viewItem(fixture, "more");
    more->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(fixture.window.get(), Qt::Key_Space);
    QObject* menu = fixture.window->mainView()->findChild<QObject*>("moreMenu");
    QTRY_VERIFY(menu->property("opened").toBool());
    for (int step = 0; step < 12 && !(focused(fixture) && focused(fixture)->property("text") == entry); ++step)
        QTest::keyClick(fixture.window.get(), Qt::Key_Down);
    QCOMPARE(focused(fixture)->property("text").toString(), entry);
    QTest::keyClick(fixture.window.get(), Qt::Key_Return);
}

bool marked(const WindowFixture& fixture, const char* button)
{
    return panelItem(fixture, button)->property("marked").toBool();
}

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { removeGameData(); }

    void eachPanelOpensInsideTheWindow_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("tabStops");
        QTest::addColumn<bool>("keepsSettings");
        const QStringList question { "panelText", "panelCancel", "panelConfirm" };
        QTest::newRow("reset-settings") << "Reset Settings\u2026"
                                        << "Reset settings?" << question << true;
        QTest::newRow("reset-pad") << "Reset Gamepad Bindings\u2026"
                                   << "Reset gamepad bindings?" << question << true;
        QTest::newRow("remove") << "Remove Game\u2026"
                                << "Remove game?"
                                << QStringList { "panelText", "panelCheckbox", "panelCancel", "panelConfirm" } << true;
        QTest::newRow("about") << "About Kelvane Launcher"
                               << "Kelvane Launcher" << QStringList { "panelText", "panelConfirm" } << true;
        // The answer of the feed comes when it comes, so the check is started with the keyboard on "More"
        // and without the menu, whose closing leaves the keyboard where the menu's own rules put it.
        QTest::newRow("up-to-date") << ""
                                    << "Kelvane Launcher 2.1.0 is up to date." << QStringList { "panelConfirm" }
                                    << true;
    }

    // Opened from the menu, each panel is drawn inside the window with the menu gone, is a dialog named
    // by its title, keeps Tab inside itself, and Escape closes it as Cancel, the keyboard back on "More".
    void eachPanelOpensInsideTheWindow()
    {
        QFETCH(QString, entry);
        QFETCH(QString, title);
        QFETCH(QStringList, tabStops);
        installGame();
        WindowFixture fixture("2.1.0");
        openWindow(fixture);
        const qint64 bindings = fixture.launcher->gamepadBindings();
        QVERIFY(bindings > 0);
        if (entry.isEmpty()) {
            viewItem(fixture, "more")->forceActiveFocus(Qt::TabFocusReason);
            fixture.launcher->checkForUpdate(true);
        } else {
            chooseFromMenu(fixture, entry);
        }
        QTRY_VERIFY(panelOpen(fixture));
        QTRY_VERIFY(!menuShown(fixture));

        QQuickItem* content = panelContent(fixture);
        QRectF drawn = content->mapRectToScene(QRectF(0, 0, content->width(), content->height()));
        QVERIFY2(QRectF(0, 0, fixture.window->width(), fixture.window->height()).contains(drawn),
            qPrintable(QStringLiteral("panel at %1,%2 %3x%4")
                           .arg(drawn.x())
                           .arg(drawn.y())
                           .arg(drawn.width())
                           .arg(drawn.height())));
        QCOMPARE(panelItem(fixture, "panelTitle")->property("text").toString(), title);
        QVERIFY(hasAccessibleNode(fixture.window.get(), QAccessible::Dialog, title));
        fixture.screenshot("dialog-" + QString::fromLatin1(QTest::currentDataTag()));

        // The default button has the keyboard first; Tab goes round the panel's controls and no further.
        QCOMPARE(focusedName(fixture), QStringLiteral("panelConfirm"));
        QStringList visited;
        for (int press = 0; press < 2 * tabStops.size(); ++press) {
            QTest::keyClick(fixture.window.get(), Qt::Key_Tab);
            QVERIFY2(content->isAncestorOf(focused(fixture)), qPrintable(focusedName(fixture)));
            visited << focusedName(fixture);
        }
        QCOMPARE(visited, tabStops + tabStops);
        QTest::keyClick(fixture.window.get(), Qt::Key_Backtab);
        QCOMPARE(focusedName(fixture), tabStops.at(tabStops.size() - 2 < 0 ? 0 : tabStops.size() - 2));

        QTest::keyClick(fixture.window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!panelOpen(fixture));
        QTRY_VERIFY(viewItem(fixture, "more")->hasActiveFocus());
        QVERIFY(std::filesystem::exists(settingsURL() / "Default.ini"));
        QCOMPARE(fixture.launcher->gamepadBindings(), bindings);
        QVERIFY(fixture.launcher->installed());
    }

    // Return presses the marked button from anywhere in the panel but another button.
    void returnPressesTheDefault()
    {
        installGame();
        WindowFixture fixture;
        openWindow(fixture);
        chooseFromMenu(fixture, "Reset Settings\u2026");
        QTRY_VERIFY(panelOpen(fixture));
        QVERIFY(marked(fixture, "panelConfirm") && !marked(fixture, "panelCancel"));
        QTest::keyClick(fixture.window.get(), Qt::Key_Tab);
        QCOMPARE(focusedName(fixture), QStringLiteral("panelText"));
        QTest::keyClick(fixture.window.get(), Qt::Key_Return);
        QTRY_VERIFY(!panelOpen(fixture));
        QVERIFY(!std::filesystem::exists(settingsURL() / "Default.ini"));
        QVERIFY(!std::filesystem::exists(settingsURL() / "DefUser.ini"));
        QTRY_VERIFY(viewItem(fixture, "more")->hasActiveFocus());

        // Return on Cancel is Cancel.
        installGame();
        chooseFromMenu(fixture, "Reset Settings\u2026");
        QTRY_VERIFY(panelOpen(fixture));
        QTest::keyClick(fixture.window.get(), Qt::Key_Backtab);
        QCOMPARE(focusedName(fixture), QStringLiteral("panelCancel"));
        QTest::keyClick(fixture.window.get(), Qt::Key_Return);
        QTRY_VERIFY(!panelOpen(fixture));
        QVERIFY(std::filesystem::exists(settingsURL() / "Default.ini"));
    }

    // While a panel is up the window behind it takes no click.
    void theWindowBehindTakesNoClicks()
    {
        installGame();
        WindowFixture fixture;
        fixture.blockingSibling("Kelvane");
        openWindow(fixture);
        fixture.launcher->about();
        QTRY_VERIFY(panelOpen(fixture));
        for (const char* name : { "play", "more" }) {
            QQuickItem* control = viewItem(fixture, name);
            QTest::mouseClick(fixture.window.get(), Qt::LeftButton, {},
                control->mapToScene(QPointF(control->width() / 2, control->height() / 2)).toPoint());
        }
        QTest::qWait(50);
        QVERIFY(!fixture.launcher->playing());
        QVERIFY(!menuShown(fixture));
        QVERIFY(panelOpen(fixture));
        QTest::mouseClick(fixture.window.get(), Qt::LeftButton, {},
            panelItem(fixture, "panelConfirm")->mapToScene(QPointF(10, 10)).toPoint());
        QTRY_VERIFY(!panelOpen(fixture));
    }

    // Ticking "Also delete…" says what goes and makes Cancel the default, so Return keeps the saves.
    void removeFollowsTheCheckbox()
    {
        installGame();
        WindowFixture fixture;
        openWindow(fixture);
        const QString game = QString::fromStdString(gameURL().string());
        chooseFromMenu(fixture, "Remove Game\u2026");
        QTRY_VERIFY(panelOpen(fixture));
        QQuickItem* text = panelItem(fixture, "panelText");
        QCOMPARE(text->property("plainText").toString(), "The installed game copy in " + game + keptText);
        QVERIFY(marked(fixture, "panelConfirm") && !marked(fixture, "panelCancel"));
        // The path is never cut: it starts and ends on the same line.
        const QString drawn = text->property("text").toString();
        const int start = int(drawn.indexOf(QStringLiteral(" /"))) + 1;
        const int end = int(drawn.indexOf(QStringLiteral(" is moved")));
        QVERIFY(start > 0 && end > start);
        QRectF first, last;
        QVERIFY(QMetaObject::invokeMethod(text, "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, start)));
        QVERIFY(QMetaObject::invokeMethod(text, "positionToRectangle", Q_RETURN_ARG(QRectF, last), Q_ARG(int, end)));
        QVERIFY(first.isValid() && last.isValid());
        QCOMPARE(first.y(), last.y());

        QTest::keyClick(fixture.window.get(), Qt::Key_Tab);
        QTest::keyClick(fixture.window.get(), Qt::Key_Tab);
        QCOMPARE(focusedName(fixture), QStringLiteral("panelCheckbox"));
        AccessibleNode box = accessibleNode(
            fixture.window.get(), QAccessible::CheckBox, QStringLiteral("Also delete saved games, settings and mods"));
        QVERIFY(!box.state.checked);
        QTest::keyClick(fixture.window.get(), Qt::Key_Space);
        QCOMPARE(text->property("plainText").toString(), "The installed game copy in " + game + allText);
        QVERIFY(marked(fixture, "panelCancel") && !marked(fixture, "panelConfirm"));
        QVERIFY(box.interface->state().checked);
        fixture.screenshot("dialog-remove-ticked");
        QTest::keyClick(fixture.window.get(), Qt::Key_Return);
        QTRY_VERIFY(!panelOpen(fixture));
        QVERIFY(fixture.launcher->installed());
        QVERIFY(std::filesystem::exists(gameURL() / "System" / "Kelvane.exe"));

        // Opened again the box is off, and Return removes the game and keeps the saves.
        chooseFromMenu(fixture, "Remove Game\u2026");
        QTRY_VERIFY(panelOpen(fixture));
        QVERIFY(!panelItem(fixture, "panelCheckbox")->property("checked").toBool());
        QCOMPARE(text->property("plainText").toString(), "The installed game copy in " + game + keptText);
        QTest::keyClick(fixture.window.get(), Qt::Key_Return);
        QTRY_VERIFY(!fixture.launcher->installed());
        QVERIFY(!std::filesystem::exists(gameURL() / "System"));
        QVERIFY(std::filesystem::exists(gameURL() / "Save" / "Save1.sav"));
    }
};

KELVANE_UI_TEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
