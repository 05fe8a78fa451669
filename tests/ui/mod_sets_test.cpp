#include "accessible_actions.h"
#include "core/game/locations.h"
#include "core/mods/last_good_mods.h"

#include <QQuickWindow>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

std::string integer(std::int32_t value)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF));
    return bytes;
}

// A save slot's file as the game writes it, recording the mods it was made with.
void writeSlot(int slot, const QStringList& mods)
{
    std::string bytes = "\x06KV1SAV" + integer(5) + integer(static_cast<std::int32_t>(mods.size()));
    for (const QString& mod : mods)
        bytes += static_cast<char>(mod.toUtf8().size()) + mod.toStdString();
    writeText(gameURL() / "Save" / ("save" + std::to_string(slot - 1) + ".kv1sav"), bytes);
}

// Hats and Capes switched on, Boots off.
void installGame()
{
    writeInstallMarker("US 1.53: exact");
    for (const char* mod : { "Hats", "Boots", "Capes" })
        writeText(modsURL() / mod / "System" / "Code.u", "code");
    writeText(modsIniURL(), "[Mods]\nEnabled=Hats\nEnabled=Capes\n");
}

// The list as "name" for switched-on mods and "(name)" for switched-off ones.
QString shownMods(const Launcher& launcher)
{
    QStringList items;
    for (const Mod& mod : launcher.mods())
        items << (mod.enabled ? QString::fromStdString(mod.name) : "(" + QString::fromStdString(mod.name) + ")");
    return items.join(' ');
}

QQuickItem* focused(const WindowFixture& fixture) { return fixture.window->activeFocusItem(); }

QString focusedText(const WindowFixture& fixture)
{
    return focused(fixture) ? focused(fixture)->property("text").toString() : QString();
}

// A menu is its button's child: a row's button is made by its list, away from the window's own children.
QObject* menuOf(QQuickItem* button)
{
    QObject* menu = button->findChild<QObject*>("slotModsMenu");
    return menu ? menu : button->findChild<QObject*>("modSetsMenu");
}

// As a keyboard player does it: Space on the button, down the menu to the entry, Return.
void chooseFromMenu(WindowFixture& fixture, QQuickItem* button, const QString& entry)
{
    button->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(fixture.window.get(), Qt::Key_Space);
    QTRY_VERIFY(menuOf(button)->property("opened").toBool());
    for (int step = 0; step < 12 && focusedText(fixture) != entry; ++step)
        QTest::keyClick(fixture.window.get(), Qt::Key_Down);
    QCOMPARE(focusedText(fixture), entry);
    // The choice may rebuild the button, and its menu with it.
    QPointer<QQuickItem> chooser = button;
    QTest::keyClick(fixture.window.get(), Qt::Key_Return);
    QTRY_VERIFY(!chooser || !menuOf(chooser)->property("opened").toBool());
}

// Typing as a keyboard of any script does: each character is the text of its key press.
void typeText(WindowFixture& fixture, const QString& text)
{
    for (QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(fixture.window.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(fixture.window.get(), &release);
    }
}

QObject* layer(const WindowFixture& fixture) { return fixture.window->mainView()->findChild<QObject*>("dialogLayer"); }

// A layer not made yet has no panel open: it is made when the first panel is asked for.
bool panelOpen(const WindowFixture& fixture)
{
    QObject* shown = layer(fixture);
    return shown && shown->property("opened").toBool();
}

QQuickItem* panelItem(const WindowFixture& fixture, const char* name)
{
    return child(layer(fixture)->property("contentItem").value<QQuickItem*>(), name);
}

QString panelTitle(const WindowFixture& fixture)
{
    return panelItem(fixture, "panelTitle")->property("text").toString();
}

QString sets(const Launcher& launcher)
{
    QStringList items;
    for (const ModSetEntry& entry : launcher.modSets())
        items << (entry.current ? "*" : "") + entry.name;
    return items.join(", ");
}

} // namespace

class ModSetsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { qputenv("KELVANE_STANDIN_SECONDS", "0.1"); }
    void cleanup() { removeGameData(); }

    // One slot with other mods: a button on its notice line; several: a menu, one entry per slot. Either
    // switches on the slot's mods and leaves the keyboard where it was.
    void slotControlsOnTheNoticeLine()
    {
        installGame();
        writeSlot(2, { "Boots", "Hats" });
        WindowFixture fixture;
        fixture.open();
        QQuickItem* line = viewItem(fixture, "noticeLine 0");
        QQuickItem* button = child(line, "slotMods");
        QVERIFY(shown(button));
        QCOMPARE(button->property("text").toString(), QStringLiteral("Use Its Mods"));
        QCOMPARE(accessibleNode(fixture.window.get(), QAccessible::Button, "Use Its Mods").description,
            QStringLiteral("Switch on exactly the mods slot 2 was saved with"));
        fixture.screenshot("slot-mods-button");
        button->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(fixture.window.get(), Qt::Key_Return);
        QTRY_COMPARE(shownMods(*fixture.launcher), QStringLiteral("Boots Hats (Capes)"));
        // The slot now matches, so its line and button go; the keyboard goes on to the next button.
        QTRY_VERIFY(!shown(viewItem(fixture, "slotMods")));
        QTRY_COMPARE(focused(fixture), viewItem(fixture, "openMods"));

        writeSlot(3, { "Capes" });
        writeSlot(4, { "Hats", "Gone" });
        fixture.launcher->loadModsAside();
        QTRY_VERIFY(shown(viewItem(fixture, "slotMods")));
        button = viewItem(fixture, "slotMods");
        QCOMPARE(button->property("text").toString(), QStringLiteral("Use the Mods of a Slot"));
        QCOMPARE(accessibleNode(fixture.window.get(), QAccessible::ButtonMenu, "Use the Mods of a Slot").role,
            QAccessible::ButtonMenu);
        button->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(fixture.window.get(), Qt::Key_Space);
        QTRY_VERIFY(hasAccessibleNode(fixture.window.get(), QAccessible::MenuItem, "Use the Mods of Slot 4"));
        QVERIFY(hasAccessibleNode(fixture.window.get(), QAccessible::MenuItem, "Use the Mods of Slot 3"));
        fixture.screenshot("slot-mods-menu");
        QTest::keyClick(fixture.window.get(), Qt::Key_Escape);
        QTRY_COMPARE(focused(fixture), button);

        chooseFromMenu(fixture, button, "Use the Mods of Slot 4");
        QTRY_COMPARE(
            fixture.launcher->warning(), QStringLiteral("Slot 4 needs mods that are not in the Mods folder: Gone."));
        QCOMPARE(shownMods(*fixture.launcher), QStringLiteral("Boots Hats (Capes)"));
        QTRY_COMPARE(focused(fixture), viewItem(fixture, "slotMods"));
        chooseFromMenu(fixture, viewItem(fixture, "slotMods"), "Use the Mods of Slot 3");
        QTRY_COMPARE(shownMods(*fixture.launcher), QStringLiteral("Capes (Boots) (Hats)"));
        QVERIFY(!fixture.launcher->hasWarning());
    }

    // The error banner offers the set that last played while the mods differ from it, and it goes once used.
    void lastWorkedOnTheErrorBanner()
    {
        installGame();
        QCOMPARE(recordLastGoodMods(gameURL(), { "Hats" }), std::nullopt);
        WindowFixture fixture;
        fixture.bundle.script("Kelvane", "echo '[Mods] Capes is broken'; exit 5");
        fixture.open();
        fixture.launcher->play();
        QTRY_VERIFY_WITH_TIMEOUT(fixture.launcher->lastGoodOffered(), 20000);
        QQuickItem* offer = child(viewItem(fixture, "errorBanner"), "bannerAction");
        QTRY_VERIFY(shown(offer));
        QCOMPARE(offer->property("text").toString(), QStringLiteral("Go Back to the Mods That Last Worked"));
        QVERIFY(hasAccessibleNode(fixture.window.get(), QAccessible::Button, "Go Back to the Mods That Last Worked"));
        fixture.screenshot("last-worked-offer");
        offer->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(fixture.window.get(), Qt::Key_Return);
        QTRY_COMPARE(shownMods(*fixture.launcher), QStringLiteral("Hats (Boots) (Capes)"));
        QTRY_VERIFY(!fixture.launcher->lastGoodOffered());
        QVERIFY(!shown(child(viewItem(fixture, "errorBanner"), "bannerAction")));
    }

    // Saving asks a name in the window's own panel, and before replacing a set of that name; the sets are
    // listed with the switched-on one checked, switched on and deleted from the same menu.
    void modSetsMenu()
    {
        installGame();
        WindowFixture fixture;
        fixture.desktop = std::make_unique<QtPlatformServices>();
        fixture.open();
        QQuickItem* button = viewItem(fixture, "modSets");
        QCOMPARE(
            accessibleNode(fixture.window.get(), QAccessible::ButtonMenu, "Mod Sets").role, QAccessible::ButtonMenu);

        // Cancelled with Escape, nothing is saved and the keyboard goes back to the button.
        chooseFromMenu(fixture, button, "Save Current Set\u2026");
        QTRY_VERIFY(panelOpen(fixture));
        QCOMPARE(focused(fixture), panelItem(fixture, "panelField"));
        QTest::keyClick(fixture.window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!panelOpen(fixture));
        QTRY_COMPARE(focused(fixture), button);
        QCOMPARE(sets(*fixture.launcher), QString());

        // An empty name cannot be saved; a typed one is, with Return.
        chooseFromMenu(fixture, button, "Save Current Set\u2026");
        QTRY_VERIFY(panelOpen(fixture));
        QCOMPARE(panelTitle(fixture), QStringLiteral("Save Current Set"));
        QVERIFY(!panelItem(fixture, "panelConfirm")->isEnabled());
        QTest::keyClick(fixture.window.get(), Qt::Key_Return);
        QVERIFY(panelOpen(fixture));
        typeText(fixture, QStringLiteral("Капюшоны / ../ & hats"));
        QVERIFY(panelItem(fixture, "panelConfirm")->isEnabled());
        QVERIFY(hasAccessibleNode(fixture.window.get(), QAccessible::EditableText, "Set name"));
        fixture.screenshot("mod-set-name");
        QTest::keyClick(fixture.window.get(), Qt::Key_Return);
        QTRY_VERIFY(!panelOpen(fixture));
        QCOMPARE(sets(*fixture.launcher), QStringLiteral("*Капюшоны / ../ & hats"));
        QTRY_COMPARE(focused(fixture), button);

        // The same name in other letters asks first; Cancel keeps the set, Replace saves over it.
        fixture.launcher->setMod("Capes", false);
        for (bool replace : { false, true }) {
            chooseFromMenu(fixture, button, "Save Current Set\u2026");
            QTRY_VERIFY(panelOpen(fixture));
            typeText(fixture, QStringLiteral("КАПЮШОНЫ / ../ & HATS"));
            QTest::keyClick(fixture.window.get(), Qt::Key_Return);
            QTRY_COMPARE(panelTitle(fixture), QStringLiteral("Replace the set \u201cКАПЮШОНЫ / ../ & HATS\u201d?"));
            QCOMPARE(focused(fixture), panelItem(fixture, "panelConfirm"));
            if (!replace)
                fixture.screenshot("mod-set-replace");
            QTest::keyClick(fixture.window.get(), replace ? Qt::Key_Return : Qt::Key_Escape);
            QTRY_VERIFY(!panelOpen(fixture));
            QTRY_COMPARE(focused(fixture), button);
            QCOMPARE(sets(*fixture.launcher),
                replace ? QStringLiteral("*КАПЮШОНЫ / ../ & HATS") : QStringLiteral("Капюшоны / ../ & hats"));
        }

        // A second set; the menu marks the switched-on one as checked, and choosing the other switches it on.
        fixture.launcher->setMod("Boots", true);
        chooseFromMenu(fixture, button, "Save Current Set\u2026");
        QTRY_VERIFY(panelOpen(fixture));
        typeText(fixture, QStringLiteral("Boots too"));
        QTest::keyClick(fixture.window.get(), Qt::Key_Return);
        QTRY_VERIFY(!panelOpen(fixture));
        QCOMPARE(sets(*fixture.launcher), QStringLiteral("*Boots too, КАПЮШОНЫ / ../ & HATS"));
        button->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(fixture.window.get(), Qt::Key_Space);
        QTRY_VERIFY(hasAccessibleNode(fixture.window.get(), QAccessible::MenuItem, "Boots too"));
        AccessibleNode current = accessibleNode(fixture.window.get(), QAccessible::MenuItem, "Boots too");
        AccessibleNode other = accessibleNode(fixture.window.get(), QAccessible::MenuItem, "КАПЮШОНЫ / ../ & HATS");
        QVERIFY(current.state.checkable && current.state.checked);
        QVERIFY(other.state.checkable && !other.state.checked);
        fixture.screenshot("mod-sets-menu");
        QTest::keyClick(fixture.window.get(), Qt::Key_Escape);
        QTRY_COMPARE(focused(fixture), button);
        chooseFromMenu(fixture, button, "КАПЮШОНЫ / ../ & HATS");
        QTRY_COMPARE(shownMods(*fixture.launcher), QStringLiteral("Hats (Boots) (Capes)"));
        QTRY_COMPARE(sets(*fixture.launcher), QStringLiteral("Boots too, *КАПЮШОНЫ / ../ & HATS"));

        // Deleting asks first.
        for (bool confirm : { false, true }) {
            chooseFromMenu(fixture, button, "Delete \u201cBoots too\u201d\u2026");
            QTRY_VERIFY(panelOpen(fixture));
            QCOMPARE(panelTitle(fixture), QStringLiteral("Delete the set \u201cBoots too\u201d?"));
            QTest::keyClick(fixture.window.get(), confirm ? Qt::Key_Return : Qt::Key_Escape);
            QTRY_VERIFY(!panelOpen(fixture));
            QTRY_COMPARE(focused(fixture), button);
            QCOMPARE(sets(*fixture.launcher),
                confirm ? QStringLiteral("*КАПЮШОНЫ / ../ & HATS")
                        : QStringLiteral("Boots too, *КАПЮШОНЫ / ../ & HATS"));
        }
    }

    // While the game runs no mod-set control can be used, by keyboard or by a screen reader.
    void offWhileTheGameRuns()
    {
        installGame();
        writeSlot(2, { "Boots" });
        QCOMPARE(recordLastGoodMods(gameURL(), { "Hats" }), std::nullopt);
        WindowFixture fixture;
        fixture.blockingSibling("Kelvane");
        fixture.open();
        fixture.launcher->play();
        QTRY_VERIFY(fixture.launcher->playing());
        QVERIFY(!viewItem(fixture, "modSets")->isEnabled());
        QVERIFY(!viewItem(fixture, "slotMods")->isEnabled());
        pressNode(accessibleNode(fixture.window.get(), QAccessible::ButtonMenu, "Mod Sets"));
        pressNode(accessibleNode(fixture.window.get(), QAccessible::Button, "Use Its Mods"));
        QTest::qWait(50);
        QVERIFY(!menuOf(viewItem(fixture, "modSets"))->property("opened").toBool());
        QCOMPARE(shownMods(*fixture.launcher), QStringLiteral("Hats Capes (Boots)"));
        fixture.screenshot("mod-sets-while-playing");
        fixture.stopSiblings();
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.launcher->playing(), 20000);
        QTRY_VERIFY(viewItem(fixture, "modSets")->isEnabled());
    }
};

KELVANE_UI_TEST_MAIN(ModSetsTest)
#include "mod_sets_test.moc"
