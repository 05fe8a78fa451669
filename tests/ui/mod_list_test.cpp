#include "accessible_actions.h"
#include "core/game/locations.h"

#include <QTextLayout>
#include <algorithm>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

// A mod as it should be unpacked, into a game whose own folders are there.
void makeMod(const std::string& name)
{
    for (const char* folder : { "System", "Maps" })
        std::filesystem::create_directories(gameURL() / folder);
    writeText(modsURL() / name / "System" / (name + ".u"), "code");
}

std::string numbered(int number)
{
    std::string digits = std::to_string(number);
    return "Mod " + std::string(3 - digits.size(), '0') + digits;
}

void makeNumberedMods(int count)
{
    for (int number = 0; number < count; ++number)
        makeMod(numbered(number));
}

void switchOn(const std::vector<std::string>& names)
{
    std::string ini = "[Mods]\n";
    for (const std::string& name : names)
        ini += "Enabled=" + name + "\n";
    writeText(modsIniURL(), ini);
}

// Mod names are UTF-8; the rows are looked up by the name as the view spells it.
QQuickItem* itemNamed(QQuickItem* parent, const QString& name)
{
    for (QQuickItem* item : parent->childItems()) {
        if (item->objectName() == name)
            return item;
        if (QQuickItem* found = itemNamed(item, name))
            return found;
    }
    return nullptr;
}

QQuickItem* modRow(const WindowFixture& fixture, const std::string& name)
{
    return itemNamed(fixture.window->contentItem(), QString::fromStdString("mod " + name));
}

QQuickItem* control(const WindowFixture& fixture, const std::string& mod, const char* name)
{
    return child(modRow(fixture, mod), name);
}

// The mod whose row holds the keyboard, or "" when the keyboard is elsewhere.
QString focusedMod(const WindowFixture& fixture)
{
    for (QQuickItem* item = fixture.window->activeFocusItem(); item; item = item->parentItem()) {
        if (item->objectName().startsWith("mod "))
            return item->objectName().mid(4);
    }
    return QString();
}

QString focusedName(const WindowFixture& fixture)
{
    QQuickItem* item = fixture.window->activeFocusItem();
    return item ? item->objectName() : QString();
}

// The mods' rows as the accessibility tree lists them: each row's name and its position as spoken.
// The rows as the Mods list holds them (the start-map picker has list items of its own).
QStringList accessibleRows(const WindowFixture& fixture)
{
    QStringList rows;
    for (const AccessibleNode& node : accessibleTree(fixture.window.get())) {
        if (node.role != QAccessible::List || node.name != "Mods")
            continue;
        for (int index = 0; index < node.interface->childCount(); ++index) {
            QAccessibleInterface* row = node.interface->child(index);
            if (row->role() == QAccessible::ListItem)
                rows << row->text(QAccessible::Name) + " (" + row->text(QAccessible::Description) + ")";
        }
    }
    return rows;
}

QList<QAccessibleInterface*> accessibleLists(const WindowFixture& fixture)
{
    QList<QAccessibleInterface*> lists;
    for (const AccessibleNode& node : accessibleTree(fixture.window.get())) {
        if (node.role == QAccessible::List && node.name == "Mods")
            lists << node.interface;
    }
    return lists;
}

// The row lies wholly inside the list's visible part.
bool inView(const WindowFixture& fixture, QQuickItem* row)
{
    QQuickItem* view = fixture.item("modRows");
    QRectF shown(QPointF(0, 0), view->size());
    QRectF place = row->mapRectToItem(view, QRectF(QPointF(0, 0), row->size()));
    return shown.adjusted(-0.5, -0.5, 0.5, 0.5).contains(place);
}

// The window made and given its mods as the launcher's start does it, not shown yet.
void openUnshown(WindowFixture& fixture)
{
    fixture.launcher = std::make_unique<Launcher>(fixture.services, fixture.bundle.path());
    fixture.window = std::make_unique<MainWindow>();
    fixture.window->open(*fixture.launcher, nullptr);
    fixture.launcher->showing();
}

void press(const WindowFixture& fixture, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(fixture.window.get(), key, modifiers);
}

// Typed into whatever has the keyboard, one character at a time as a player types.
void type(const WindowFixture& fixture, const QString& text)
{
    for (QChar character : text)
        QTest::sendKeyEvent(QTest::Click, fixture.window.get(), Qt::Key_unknown, QString(character), Qt::NoModifier);
}

// The window's height once it has taken its content's height.
int settledHeight(const WindowFixture& fixture)
{
    fixture.grab();
    [&] { QTRY_COMPARE(fixture.window->height(), qRound(fixture.window->mainView()->height())); }();
    fixture.grab();
    return fixture.window->height();
}

std::string modsIni() { return readText(modsIniURL()); }

} // namespace

class ModListTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { removeGameData(); }

    // Moving or switching a mod keeps the keyboard on the control that did it; one that can no longer be
    // used hands it to the next one in reading order. The arrows name the mod they move.
    void focusStaysOnTheMovedRow()
    {
        writeInstallMarker("US 1.53: exact");
        for (const char* mod : { "Bright Lanterns", "Deep Roads", "Old Harbour" })
            makeMod(mod);
        switchOn({ "Bright Lanterns", "Deep Roads", "Old Harbour" });
        WindowFixture fixture;
        fixture.open();
        QTRY_VERIFY(modRow(fixture, "Old Harbour"));
        QVERIFY(hasAccessibleNode(fixture.window.get(), QAccessible::Button, "Move Deep Roads up"));
        QVERIFY(hasAccessibleNode(fixture.window.get(), QAccessible::Button, "Move Deep Roads down"));
        QVERIFY(!hasAccessibleNode(fixture.window.get(), QAccessible::Button, "Move up"));

        fixture.window->requestActivate();
        control(fixture, "Old Harbour", "moveUp")->forceActiveFocus(Qt::TabFocusReason);
        press(fixture, Qt::Key_Space);
        QTRY_COMPARE(fixture.launcher->mods()[1].name, std::string("Old Harbour"));
        QCOMPARE(focusedMod(fixture), QStringLiteral("Old Harbour"));
        QCOMPARE(focusedName(fixture), QStringLiteral("moveUp"));
        // A second Space moves it again, to the top, where its up arrow goes out of use.
        press(fixture, Qt::Key_Space);
        QTRY_COMPARE(fixture.launcher->mods()[0].name, std::string("Old Harbour"));
        QTRY_COMPARE(focusedName(fixture), QStringLiteral("moveDown"));
        QCOMPARE(focusedMod(fixture), QStringLiteral("Old Harbour"));
        QVERIFY(modsIni().find("Old Harbour") < modsIni().find("Bright Lanterns"));
        // Down to the bottom: past the last row's down arrow lies the next row, then the folder button.
        press(fixture, Qt::Key_Space);
        press(fixture, Qt::Key_Space);
        QTRY_COMPARE(fixture.launcher->mods()[2].name, std::string("Old Harbour"));
        QTRY_COMPARE(focusedName(fixture), QStringLiteral("openMods"));

        // Switching a mod off sends its row below the others; the keyboard goes with it.
        control(fixture, "Bright Lanterns", "switch")->forceActiveFocus(Qt::TabFocusReason);
        press(fixture, Qt::Key_Space);
        QTRY_COMPARE(fixture.launcher->mods()[2].name, std::string("Bright Lanterns"));
        QCOMPARE(focusedMod(fixture), QStringLiteral("Bright Lanterns"));
        QCOMPARE(focusedName(fixture), QStringLiteral("switch"));
        press(fixture, Qt::Key_Space);
        QTRY_VERIFY(fixture.launcher->mods()[2].enabled);
        QCOMPARE(focusedMod(fixture), QStringLiteral("Bright Lanterns"));
        fixture.screenshot("mods-focus-after-switch");
    }

    // Rows the folder watcher adds later take their places in the list for Tab and for a screen reader.
    void tabAndReadingFollowTheListOrder()
    {
        writeInstallMarker("US 1.53: exact");
        makeMod("Old Harbour");
        WindowFixture fixture;
        fixture.open();
        QTRY_VERIFY(modRow(fixture, "Old Harbour"));
        makeMod("Bright Lanterns");
        makeMod("Deep Roads");
        fixture.launcher->loadMods();
        QTRY_VERIFY(modRow(fixture, "Deep Roads"));

        QCOMPARE(accessibleRows(fixture),
            (QStringList { "Bright Lanterns (1 of 3)", "Deep Roads (2 of 3)", "Old Harbour (3 of 3)" }));
        QList<QAccessibleInterface*> lists = accessibleLists(fixture);
        QCOMPARE(lists.size(), 1);
        QCOMPARE(lists.first()->childCount(), 3);
        QStringList children;
        for (int index = 0; index < lists.first()->childCount(); ++index)
            children << lists.first()->child(index)->text(QAccessible::Name);
        QCOMPARE(children, (QStringList { "Bright Lanterns", "Deep Roads", "Old Harbour" }));

        fixture.window->requestActivate();
        fixture.item("logs")->forceActiveFocus(Qt::TabFocusReason);
        QStringList visited;
        for (int step = 0; step < 4; ++step) {
            press(fixture, Qt::Key_Tab);
            visited << (focusedMod(fixture).isEmpty() ? focusedName(fixture) : focusedMod(fixture));
        }
        QCOMPARE(visited, (QStringList { "Bright Lanterns", "Deep Roads", "Old Harbour", "openMods" }));
    }

    // With 200 mods every row is built: Tab and the arrow keys reach each one in order, the row the
    // keyboard is on is scrolled into view, and the window stops growing at the screen's height.
    void everyRowOfALongListIsReachable()
    {
        writeInstallMarker("US 1.53: exact");
        makeNumberedMods(200);
        WindowFixture fixture;
        fixture.open();
        QTRY_VERIFY(modRow(fixture, numbered(199)));
        // Rows past the first screenful are built between frames, soon after the first; a place whose row is
        // still being built has no list item yet.
        QTRY_COMPARE(accessibleLists(fixture).first()->childCount(), 200);
        QTRY_COMPARE(accessibleRows(fixture).size(), 200);
        QCOMPARE(accessibleRows(fixture).at(41), QStringLiteral("Mod 041 (42 of 200)"));

        QQuickItem* view = fixture.item("modRows");
        const qreal available = fixture.window->screen()->availableGeometry().height();
        const int height = settledHeight(fixture);
        QVERIFY(shown(fixture.item("modScrollIndicator")));
        const qreal pitch = modRow(fixture, numbered(1))->mapToItem(view, QPointF()).y()
            - modRow(fixture, numbered(0))->mapToItem(view, QPointF()).y();
        const qreal rowHeight = modRow(fixture, numbered(0))->height();
        // As tall as the screen allows; on a screen too small for the rest of the window, two rows and a
        // half still show.
        if (view->height() > 2 * pitch + rowHeight / 2 + 0.5) {
            QVERIFY(height <= available);
            QVERIFY(height > available - pitch);
        } else {
            QCOMPARE(view->height(), 2 * pitch + rowHeight / 2);
        }
        // The last row in sight is cut, so the list shows that it goes on.
        const qreal cut = std::fmod(view->height() + (pitch - rowHeight), pitch);
        QVERIFY2(cut > rowHeight / 4 && cut < pitch - rowHeight / 4, qPrintable(QString::number(cut)));
        fixture.screenshot("mods-long-list");
        // A row far out of sight keeps its switch, for Tab and the screen reader, but draws nothing.
        QVERIFY(!modRow(fixture, numbered(199))->property("drawn").toBool());
        QVERIFY(!child(modRow(fixture, numbered(199)), "modName")->isVisible());
        QVERIFY(control(fixture, numbered(199), "switch")->isVisible());

        fixture.window->requestActivate();
        control(fixture, numbered(0), "switch")->forceActiveFocus(Qt::TabFocusReason);
        for (int number = 1; number < 200; ++number) {
            press(fixture, Qt::Key_Tab);
            QCOMPARE(focusedMod(fixture), QString::fromStdString(numbered(number)));
            QVERIFY2(inView(fixture, modRow(fixture, numbered(number))), numbered(number).c_str());
            QVERIFY2(modRow(fixture, numbered(number))->property("drawn").toBool(), numbered(number).c_str());
        }
        QVERIFY(!modRow(fixture, numbered(0))->property("drawn").toBool());
        press(fixture, Qt::Key_Tab);
        QCOMPARE(focusedName(fixture), QStringLiteral("openMods"));
        fixture.screenshot("mods-long-list-end");

        // Up and Down walk the rows inside the list, the view following.
        control(fixture, numbered(199), "switch")->forceActiveFocus(Qt::TabFocusReason);
        for (int number = 198; number >= 0; --number) {
            press(fixture, Qt::Key_Up);
            QCOMPARE(focusedMod(fixture), QString::fromStdString(numbered(number)));
            QVERIFY2(inView(fixture, modRow(fixture, numbered(number))), numbered(number).c_str());
        }
        press(fixture, Qt::Key_Up);
        QCOMPARE(focusedMod(fixture), QString::fromStdString(numbered(0)));
        press(fixture, Qt::Key_Down);
        QCOMPARE(focusedMod(fixture), QString::fromStdString(numbered(1)));
    }

    // The rows in sight are built with the window, as it takes its size before its first frame; those
    // below, and their places in the list, are made between the frames that follow, and none before the
    // first, however long the window waits for it. The rows made first already count every row.
    void theFirstFrameHoldsEveryRowInSight()
    {
        writeInstallMarker("US 1.53: exact");
        makeNumberedMods(200);
        WindowFixture fixture;
        openUnshown(fixture);
        fixture.window->settle();
        QQuickItem* list = fixture.item("modRows")->parentItem();
        const qreal shownHeight = list->property("shownHeight").toReal();
        const qreal pitch = list->property("rowPitch").toReal();
        QVERIFY(pitch > 0);
        int inSight = 0;
        for (QQuickItem* place : fixture.item("modRowList")->childItems()) {
            const QVariant index = place->property("index");
            if (!index.isValid() || index.toInt() * pitch >= shownHeight)
                continue;
            ++inSight;
            QVERIFY2(place->property("row").value<QQuickItem*>(), qPrintable(index.toString()));
        }
        QVERIFY(inSight >= 3);
        QVERIFY(inSight < 200);
        auto built = [&fixture] {
            const QList<QQuickItem*> places = fixture.item("modRowList")->childItems();
            return std::count_if(places.begin(), places.end(),
                [](QQuickItem* place) { return place->property("row").value<QQuickItem*>() != nullptr; });
        };
        auto places = [&fixture] { return fixture.item("modRowList")->childItems().size() - 1; };
        QTest::qWait(100);
        QCOMPARE(built(), list->property("builtAtOnce").toInt());
        QCOMPARE(places(), list->property("builtAtOnce").toInt());
        QCOMPARE(modRow(fixture, numbered(0))->property("count").toInt(), 200);
        QCOMPARE(fixture.item("modRows")->property("contentHeight").toReal(), list->property("fullHeight").toReal());
        fixture.window->show();
        QTRY_COMPARE(built(), 200);
        QCOMPARE(places(), 200);
    }

    // A filter typed before every place is made makes the rest at once, so it finds every row and the
    // scroll bar measures the rows it leaves.
    void aFilterMakesEveryPlace()
    {
        writeInstallMarker("US 1.53: exact");
        makeNumberedMods(200);
        WindowFixture fixture;
        openUnshown(fixture);
        fixture.window->settle();
        QQuickItem* rows = fixture.item("modRowList");
        QVERIFY(rows->childItems().size() - 1 < 200);
        fixture.launcher->modList()->setFilter(QStringLiteral("Mod 19"));
        QCOMPARE(rows->childItems().size() - 1, 200);
        fixture.window->settle();
        QVERIFY(rows->height() > 0);
        QCOMPARE(fixture.item("modRows")->property("contentHeight").toReal(), rows->height());
    }

    // The arrows of the rows in the first frame are built just after it; what stands in for them in that
    // frame looks exactly as they do, for a mod at the top, one in the middle and one at the bottom.
    void theFirstFrameDrawsTheArrowsAsTheyWillLook()
    {
        writeInstallMarker("US 1.53: exact");
        makeNumberedMods(4);
        switchOn({ numbered(0), numbered(1), numbered(2) });
        WindowFixture fixture;
        openUnshown(fixture);
        // Drawn before any event runs, as the first frame is; the first drawing lays the rows out and the
        // window takes its height from them.
        fixture.window->grabWindow();
        QVERIFY(!child(modRow(fixture, numbered(1)), "moveUp"));
        const QImage first = fixture.window->grabWindow();
        fixture.window->show();
        QTRY_VERIFY(shown(child(modRow(fixture, numbered(2)), "moveDown")));
        QVERIFY(QTest::qWaitFor([&] { return fixture.window->grabWindow() == first; }, 2000));
    }

    // Up to the screen's height the list shows every row: a few rows more than used to fit need no
    // scrolling at all.
    void theListGrowsWithTheWindow()
    {
        writeInstallMarker("US 1.53: exact");
        makeNumberedMods(8);
        WindowFixture fixture;
        fixture.open();
        QTRY_VERIFY(modRow(fixture, numbered(7)));
        QQuickItem* view = fixture.item("modRows");
        QTRY_COMPARE(view->height(), view->property("contentHeight").toReal());
        QVERIFY(!shown(fixture.item("modScrollIndicator")));
        QVERIFY(inView(fixture, modRow(fixture, numbered(7))));
        QTRY_COMPARE(fixture.window->height(), qRound(fixture.window->mainView()->height()));
    }

    // Alt with an arrow moves the switched-on mod the keyboard is on; a mod that is off stays.
    void altArrowsMoveTheFocusedMod()
    {
        writeInstallMarker("US 1.53: exact");
        for (const char* mod : { "Bright Lanterns", "Deep Roads", "Old Harbour" })
            makeMod(mod);
        switchOn({ "Bright Lanterns", "Deep Roads" });
        WindowFixture fixture;
        fixture.open();
        QTRY_VERIFY(modRow(fixture, "Old Harbour"));
        fixture.window->requestActivate();
        control(fixture, "Deep Roads", "switch")->forceActiveFocus(Qt::TabFocusReason);
        press(fixture, Qt::Key_Up, Qt::AltModifier);
        QTRY_VERIFY(modsIni().find("Deep Roads") < modsIni().find("Bright Lanterns"));
        QCOMPARE(focusedMod(fixture), QStringLiteral("Deep Roads"));
        QCOMPARE(focusedName(fixture), QStringLiteral("switch"));
        // Past the top nothing moves, and the keyboard stays.
        press(fixture, Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(fixture.launcher->mods()[0].name, std::string("Deep Roads"));
        QCOMPARE(focusedMod(fixture), QStringLiteral("Deep Roads"));
        press(fixture, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(modsIni().find("Bright Lanterns") < modsIni().find("Deep Roads"));
        QCOMPARE(focusedMod(fixture), QStringLiteral("Deep Roads"));

        control(fixture, "Old Harbour", "switch")->forceActiveFocus(Qt::TabFocusReason);
        const std::vector<Mod> before = fixture.launcher->mods();
        press(fixture, Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(fixture.launcher->mods(), before);
    }

    // Switched off by a click, a mod's row jumps past the switched-on mods; the view follows it, so it
    // stays under the pointer.
    void aSwitchedRowStaysWhereItWasOnScreen()
    {
        writeInstallMarker("US 1.53: exact");
        makeNumberedMods(60);
        std::vector<std::string> names;
        for (int number = 0; number < 40; ++number)
            names.push_back(numbered(number));
        switchOn(names);
        WindowFixture fixture;
        fixture.open();
        QTRY_VERIFY(modRow(fixture, numbered(59)));
        QTRY_VERIFY(fixture.item("modRows")->property("overflowing").toBool());
        settledHeight(fixture);
        QQuickItem* view = fixture.item("modRows");
        QQuickItem* row = modRow(fixture, numbered(3));
        const qreal before = row->mapToItem(view, QPointF(0, 0)).y();
        QVERIFY(inView(fixture, row));
        QQuickItem* modSwitch = control(fixture, numbered(3), "switch");
        QPoint centre = modSwitch->mapToScene(QPointF(modSwitch->width() / 2, modSwitch->height() / 2)).toPoint();
        QTest::mouseClick(fixture.window.get(), Qt::LeftButton, Qt::NoModifier, centre);
        QTRY_COMPARE(fixture.launcher->mods()[39].name, numbered(3));
        QVERIFY(!fixture.launcher->mods()[39].enabled);
        QTRY_VERIFY(std::abs(row->mapToItem(view, QPointF(0, 0)).y() - before) < 0.5);
        QVERIFY(inView(fixture, row));
        // The same spot now holds the same switch: a second click switches it back on.
        QTest::mouseClick(fixture.window.get(), Qt::LeftButton, Qt::NoModifier, centre);
        QTRY_COMPARE(fixture.launcher->mods()[39].name, numbered(3));
        QTRY_VERIFY(fixture.launcher->mods()[39].enabled);
    }

    // Rows have one height, arrows or not, so switching mods never resizes the window.
    void switchingNeverResizesTheWindow()
    {
        writeInstallMarker("US 1.53: exact");
        for (const char* mod : { "Bright Lanterns", "Deep Roads", "Old Harbour" })
            makeMod(mod);
        WindowFixture fixture;
        fixture.open();
        QTRY_VERIFY(modRow(fixture, "Old Harbour"));
        // The hint below the list appears with the first switched-on mod; that is a region of its own.
        fixture.launcher->setMod("Old Harbour", true);
        QTRY_VERIFY(shown(fixture.item("orderHint")));
        const int height = settledHeight(fixture);
        const qreal rowHeight = modRow(fixture, "Old Harbour")->height();
        for (const char* mod : { "Bright Lanterns", "Deep Roads", "Bright Lanterns", "Old Harbour" }) {
            bool on = !control(fixture, mod, "switch")->property("checked").toBool();
            toggleNode(accessibleNode(fixture.window.get(), QAccessible::CheckBox, mod));
            QTRY_COMPARE(control(fixture, mod, "switch")->property("checked").toBool(), on);
            QCOMPARE(settledHeight(fixture), height);
            for (const char* other : { "Bright Lanterns", "Deep Roads", "Old Harbour" })
                QCOMPARE(modRow(fixture, other)->height(), rowHeight);
        }
    }

    // More than twelve mods bring a filter: it shows the rows whose names hold the text, in any case,
    // and leaves their order, their positions and the window's height alone; Escape clears it.
    void filteringALongList()
    {
        writeInstallMarker("US 1.53: exact");
        makeNumberedMods(11);
        makeMod("Deep Roads");
        WindowFixture fixture;
        fixture.open();
        QTRY_VERIFY(modRow(fixture, "Deep Roads"));
        QVERIFY(!shown(fixture.item("modFilter")));
        makeMod("Old Roadhouse");
        makeMod("Ärger am Hafen");
        fixture.launcher->loadMods();
        QTRY_VERIFY(shown(fixture.item("modFilter")));
        QTRY_VERIFY(modRow(fixture, "Old Roadhouse"));
        const int height = settledHeight(fixture);

        fixture.window->requestActivate();
        fixture.item("modFilter")->forceActiveFocus(Qt::TabFocusReason);
        type(fixture, "ROAD");
        QTRY_VERIFY(!shown(modRow(fixture, numbered(0))));
        QStringList visible;
        for (const Mod& mod : fixture.launcher->mods()) {
            if (shown(modRow(fixture, mod.name)))
                visible << QString::fromStdString(mod.name);
        }
        QCOMPARE(visible, (QStringList { "Deep Roads", "Old Roadhouse" }));
        // Ä sorts with A, so Deep Roads is second.
        QVERIFY(accessibleRows(fixture).contains("Deep Roads (2 of 14)"));
        QCOMPARE(settledHeight(fixture), height);
        fixture.screenshot("mods-filtered");

        // Down from the field's neighbour walks only the rows shown.
        control(fixture, "Deep Roads", "switch")->forceActiveFocus(Qt::TabFocusReason);
        press(fixture, Qt::Key_Down);
        QCOMPARE(focusedMod(fixture), QStringLiteral("Old Roadhouse"));

        fixture.item("modFilter")->forceActiveFocus(Qt::TabFocusReason);
        press(fixture, Qt::Key_Escape);
        QTRY_VERIFY(shown(modRow(fixture, numbered(0))));
        QCOMPARE(fixture.item("modFilter")->property("text").toString(), QString());
        QCOMPARE(fixture.launcher->modList()->filter(), QString());
        for (const Mod& mod : fixture.launcher->mods())
            QVERIFY(shown(modRow(fixture, mod.name)));

        // Case is ignored beyond ASCII too.
        type(fixture, QStringLiteral("äRG"));
        QTRY_VERIFY(!shown(modRow(fixture, "Deep Roads")));
        QVERIFY(shown(modRow(fixture, "Ärger am Hafen")));

        // Back to twelve mods: no filter, and none left hiding rows.
        fixture.item("modFilter")->forceActiveFocus(Qt::TabFocusReason);
        type(fixture, "Old");
        QTRY_VERIFY(!shown(modRow(fixture, "Deep Roads")));
        std::filesystem::remove_all(modsURL() / "Ärger am Hafen");
        std::filesystem::remove_all(modsURL() / "Old Roadhouse");
        fixture.launcher->loadMods();
        QTRY_VERIFY(!shown(fixture.item("modFilter")));
        QTRY_VERIFY(shown(modRow(fixture, "Deep Roads")));
    }

    // The empty list's sentence never leaves its last word alone on a line, at any width the card takes.
    void emptyListTextKeepsItsLastWordsTogether()
    {
        writeInstallMarker();
        WindowFixture fixture;
        fixture.open();
        QQuickItem* label = fixture.item("noMods");
        QVERIFY(shown(label));
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(label);
        QCOMPARE(node->text(QAccessible::Name),
            QStringLiteral(
                "No mods yet. Put a mod's folder into the Mods folder; it shows up here to switch on and off."));
        const QString shownText = label->property("text").toString();
        const QFont font = label->property("font").value<QFont>();
        for (int width = 120; width <= qRound(label->width()); ++width) {
            QTextLayout layout(shownText, font);
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine last;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                last = line;
            }
            layout.endLayout();
            QString lastLine = shownText.mid(last.textStart(), last.textLength()).trimmed();
            QVERIFY2(lastLine != "off.", qPrintable(QString::number(width)));
        }
    }
};

KELVANE_UI_TEST_MAIN(ModListTest)
#include "mod_list_test.moc"
