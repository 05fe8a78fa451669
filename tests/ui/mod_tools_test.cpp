/*
 * Drives the launcher's window as a player would, to check its mod list and its update bar: mods
 * appearing from disk, being added by button or drop, being repaired, being marked as overridden,
 * and a release download being watched and cancelled. The free helpers put mods on disk, find
 * their rows and send drag events to the window. Each test lays out the install marker, mods and
 * settings or the served release it needs, acts through keys, accessible nodes or drops, then
 * compares the window's items with the launcher's own state and, where files move, with the disk.
 * Results that arrive through the event loop are polled with the QTRY macros.
 */
#include "accessible_actions.h"
#include "core/game/locations.h"
#include "test_package.h"

#include <QMimeData>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

const std::string key = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";

// One small file is enough to get a mod listed. The file path is relative to the mod's folder, so
// a test that needs two mods to clash gives them the same path.
void makeMod(const std::string& name, const std::string& file = "System/Code.u")
{
    writeText(modsURL() / name / file, "code");
}

// The tests read a null result as "no such row". Inside QTRY_VERIFY the lookup is repeated at each
// poll, so it can wait for a row that does not exist yet.
QQuickItem* modRow(const WindowFixture& fixture, const std::string& name) { return viewItem(fixture, "mod " + name); }

std::vector<std::string> modNames(const Launcher& launcher)
{
    std::vector<std::string> names;
    for (const Mod& mod : launcher.mods())
        names.push_back(mod.name);
    // Sorted so that comparisons do not depend on the order in which the launcher holds its mods.
    std::sort(names.begin(), names.end());
    return names;
}

QUrl fileUrl(const std::filesystem::path& path) { return QUrl::fromLocalFile(QString::fromStdString(path.string())); }

// Drags the locations over a point of the window, in logical pixels, and drops them there when taken.
bool dropAt(QWindow* window, QPointF point, const QList<QUrl>& locations)
{
    // Rounded once, so that enter, move and drop all report the same spot.
    QPoint at = point.toPoint();
    // The events only point to this object, so it has to outlive the last of them. sendEvent
    // delivers before it returns, which makes a local variable sufficient.
    QMimeData data;
    data.setUrls(locations);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    // The answer to the move decides, as in a real drag: when nothing takes it, a leave is sent in
    // place of the drop, so no area is left believing that a drag is still over it.
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window, &leave);
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    return drop.isAccepted();
}

// Scene coordinates are the window's logical pixels, which is what events sent straight to the
// window must carry.
QPointF middleOf(QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); }

// The update's feed on the fixture's server, its package trickling in slowly, with or without a length.
void serveSlowRelease(WindowFixture& fixture, bool sized)
{
    fixture.feed.serve("/Launcher.zip.sig", 200, "not a signature");
    // 16 << 20 is 16,777,216 bytes, the 16.8 MB that the progress text is expected to end with.
    // The body trickles so that the test has time to look at the bar and cancel before the package
    // is complete.
    fixture.feed.serve(
        "/Launcher.zip", HttpServer::Route { 200, QByteArray(16 << 20, 'x'), HttpServer::Behaviour::Trickle, sized });
    fixture.offerRelease("2.2.0", {}, true);
}

} // namespace

class ModToolsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, also after a failed check has
    // returned early, so no mods or settings reach the next one.
    void cleanup() { removeGameData(); }

    // The open window follows the Mods folder by itself, except while a game runs.
    void openWindowWatchesTheModsFolder()
    {
        writeInstallMarker("US 1.53: exact");
        makeMod("Hats");
        WindowFixture fixture;
        fixture.blockingSibling("Kelvane");
        fixture.open();
        QVERIFY(fixture.launcher->watchMods());
        QTRY_VERIFY(modRow(fixture, "Hats"));
        // Nothing tells the launcher about this folder; the row can only come from its watching
        // the disk.
        makeMod("Late");
        QTRY_VERIFY_WITH_TIMEOUT(modRow(fixture, "Late"), 5000);

        fixture.launcher->play();
        QTRY_VERIFY(fixture.launcher->playing());
        makeMod("During");
        // An absence cannot be polled for, so this waits a fixed time in which a watcher that was
        // still active could have shown the row.
        QTest::qWait(1500);
        QVERIFY(!modRow(fixture, "During"));
        fixture.stopSiblings();
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.launcher->playing(), 5000);
        // The mod added during the game has to turn up once the game ends, without another change
        // to the folder.
        QTRY_VERIFY_WITH_TIMEOUT(modRow(fixture, "During"), 5000);

        fixture.window->hide();
        // Checked without polling, so hiding the window has to end the watching at once.
        QVERIFY(!fixture.launcher->watchMods());
    }

    void addingFromTheButtonAndByDropping()
    {
        writeInstallMarker("US 1.53: exact");
        for (const char* folder : { "System", "Textures" })
            std::filesystem::create_directories(gameURL() / folder);
        makeMod("Hats");
        std::filesystem::path downloads = testHome().path() / "Downloads";
        std::filesystem::create_directories(downloads);
        // The three archives cover different layouts: this one wraps its files in a folder of its
        // own name, the other two start directly with a game folder and so can take their mod name
        // only from the archive.
        writeZip(downloads / "Deep Roads.zip", { { "Deep Roads/System/Deep.u", "d" } });
        writeSevenZip(downloads / "Boots.7z", { { "System/Boots.u", "b" } });
        writeZip(downloads / "Lanterns.ZIP", { { "Textures/Lantern.utx", "l" } });
        writeText(downloads / "readme.txt", "not a mod");
        WindowFixture fixture;
        fixture.open();
        QTRY_VERIFY(modRow(fixture, "Hats"));
        AccessibleNode add = accessibleNode(fixture.window.get(), QAccessible::Button, "Add Mod\u2026");
        QCOMPARE(add.description, QStringLiteral("Unpack a mod's .zip or .7z archive into the Mods folder"));
        // An archive held over the card outlines it in gold.
        QQuickItem* card = fixture.item("modsCard");
        // The drag is sent by hand because dropAt goes straight on to a drop or a leave, while
        // here the card must be examined with the archive still held over it.
        QMimeData held;
        held.setUrls({ fileUrl(downloads / "Deep Roads.zip") });
        QPoint over = middleOf(card).toPoint();
        QDragEnterEvent enter(over, Qt::CopyAction, &held, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(fixture.window.get(), &enter);
        QDragMoveEvent move(over, Qt::CopyAction, &held, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(fixture.window.get(), &move);
        QVERIFY(move.isAccepted());
        QTRY_VERIFY(near(card->property("border").value<QObject*>()->property("color").value<QColor>(),
            QColor::fromString("#d9a955")));
        fixture.screenshot("mods-add");
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(fixture.window.get(), &leave);
        QVERIFY(!child(card, "modsDrop")->property("containsDrag").toBool());

        // The answer of the file panel is queued before the button is pressed, as the press is
        // what asks for it.
        fixture.services.choices.push_back({ fileUrl(downloads / "Deep Roads.zip") });
        pressNode(add);
        QTRY_VERIFY(modRow(fixture, "Deep Roads"));
        // An added mod starts switched off; the player decides when it takes effect.
        QVERIFY(!child(modRow(fixture, "Deep Roads"), "switch")->property("checked").toBool());
        // The archive's outer folder becomes the mod's folder and is not nested inside a second
        // one of the same name.
        QVERIFY(std::filesystem::exists(modsURL() / "Deep Roads" / "System" / "Deep.u"));

        // Archives dropped on the Mods card are mods, whatever the case of their extension; nothing
        // reaches the window's drop for game files.
        QVERIFY(dropAt(fixture.window.get(), middleOf(card),
            { fileUrl(downloads / "Boots.7z"), fileUrl(downloads / "Lanterns.ZIP") }));
        QTRY_COMPARE(
            modNames(*fixture.launcher), (std::vector<std::string> { "Boots", "Deep Roads", "Hats", "Lanterns" }));
        QVERIFY(fixture.launcher->inputs().isEmpty());
        QVERIFY(!fixture.launcher->setup());

        // Anything else dropped on the card, and an archive dropped anywhere else, is a game input.
        QVERIFY(dropAt(fixture.window.get(), middleOf(card), { fileUrl(downloads / "readme.txt") }));
        QTRY_COMPARE(fixture.launcher->inputs(), QList<QUrl> { fileUrl(downloads / "readme.txt") });
        // Emptied so that the next comparison sees only the second drop.
        fixture.launcher->clearInputs();
        QTRY_VERIFY(!fixture.launcher->setup());
        QVERIFY(dropAt(fixture.window.get(), middleOf(fixture.item("header")), { fileUrl(downloads / "Boots.7z") }));
        QTRY_COMPARE(fixture.launcher->inputs(), QList<QUrl> { fileUrl(downloads / "Boots.7z") });
        // Still the four mods from before: neither of the last two drops added one.
        QCOMPARE(fixture.launcher->mods().size(), size_t(4));
    }

    void addingIsClosedWhilePlaying()
    {
        writeInstallMarker("US 1.53: exact");
        makeMod("Hats");
        std::filesystem::path archive = testHome().path() / "Boots.zip";
        writeZip(archive, { { "System/Boots.u", "b" } });
        WindowFixture fixture;
        fixture.blockingSibling("Kelvane");
        fixture.open();
        fixture.launcher->play();
        QTRY_VERIFY(fixture.launcher->playing());
        QTRY_VERIFY(!fixture.item("addMod")->isEnabled());
        // Pressed through the accessible node as well, since a screen reader could try the action
        // on a disabled button. No panel message means that no file was asked for.
        pressNode(accessibleNode(fixture.window.get(), QAccessible::Button, "Add Mod\u2026"));
        QVERIFY(fixture.services.panelMessages.isEmpty());
        // The card takes no archive now, so the drop is the window's as always.
        QVERIFY(fixture.launcher->modArchives({ fileUrl(archive) }).isEmpty());
        fixture.stopSiblings();
    }

    void fixBesideTheNoticeLine()
    {
        writeInstallMarker("UK 1.1: supported");
        std::filesystem::create_directories(gameURL() / "System");
        makeMod("Hats");
        // One unpacked a level too deep, which the fix repairs; one whose folder holds no game folder, which it
        // cannot.
        writeText(modsURL() / "Boxed" / "Boxed" / "System" / "Boxed.u", "code");
        // Loose and Boxed are both switched on below and bring one notice line each; Hats is sound
        // and brings none.
        writeText(modsURL() / "Loose" / "Stuff" / "Loose.u", "code");
        writeText(modsIniURL(), "[Mods]\nEnabled=Loose\nEnabled=Boxed\n");
        WindowFixture fixture;
        fixture.open();
        QTRY_VERIFY(shown(fixture.item("modsNotice")));
        QStringList notice = fixture.launcher->modsNotice();
        // The launcher gives the notice both as plain text and as lines with an optional fix. The
        // loop pairs them by index, so their sizes have to agree first.
        QCOMPARE(fixture.launcher->notice().size(), static_cast<size_t>(notice.size()));
        int fixes = 0;
        QQuickItem* fixButton = nullptr;
        for (qsizetype index = 0; index < notice.size(); ++index) {
            QQuickItem* line = viewItem(fixture, "noticeLine " + std::to_string(index));
            QCOMPARE(child(line, "noticeText")->property("text").toString(), notice[index]);
            bool fixable = fixture.launcher->notice()[static_cast<size_t>(index)].fix.has_value();
            QCOMPARE(shown(child(line, "fix")), fixable);
            // The bool counts as 0 or 1, so with Boxed fixable and Loose not, the sum ends at 1.
            fixes += fixable;
            if (fixable)
                fixButton = child(line, "fix");
        }
        QCOMPARE(notice.size(), 2);
        QCOMPARE(fixes, 1);
        AccessibleNode fix = accessibleNode(fixture.window.get(), QAccessible::Button, "Fix");
        QCOMPARE(fix.description, QStringLiteral("Move the folders inside Boxed up into the mod"));
        fixture.screenshot("mods-fix");

        // In the Tab order between the rows above and the folder buttons below.
        fixture.window->requestActivate();
        // One step back from openMods has to land on Fix, so the two are neighbours. Two steps
        // forward from Fix then pass openMods and reach addMod.
        fixture.item("openMods")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(fixture.window.get(), Qt::Key_Backtab);
        QTRY_VERIFY(fixButton->hasActiveFocus());
        QTest::keyClick(fixture.window.get(), Qt::Key_Tab);
        QTest::keyClick(fixture.window.get(), Qt::Key_Tab);
        QTRY_VERIFY(fixture.item("addMod")->hasActiveFocus());

        pressNode(fix);
        QTRY_VERIFY(std::filesystem::exists(modsURL() / "Boxed" / "System" / "Boxed.u"));
        // The emptied inner folder has to go too, not just the files in it.
        QVERIFY(!std::filesystem::exists(modsURL() / "Boxed" / "Boxed"));
        QTRY_VERIFY(!hasAccessibleNode(fixture.window.get(), QAccessible::Button, "Fix"));
        QVERIFY(std::none_of(fixture.launcher->notice().begin(), fixture.launcher->notice().end(),
            [](const NoticeLine& line) { return line.fix.has_value(); }));
        QVERIFY(!fixture.launcher->error());
    }

    void overriddenFilesOnTheRows()
    {
        writeInstallMarker("US 1.53: exact");
        for (const char* folder : { "System", "Textures", "Sounds" })
            std::filesystem::create_directories(gameURL() / folder);
        const std::string longName = "Bright Lanterns of the Very Long Night Edition With Extras";
        makeMod(longName, "System/A.u");
        writeText(modsURL() / longName / "Textures" / "B.utx", "b");
        writeText(modsURL() / longName / "Sounds" / "C.uax", "c");
        // Differs from System/A.u only in case and still has to count as the same file.
        makeMod("Deep Roads", "system/a.U");
        writeText(modsURL() / "Deep Roads" / "Sounds" / "C.uax", "c");
        makeMod("Old Harbour", "Textures/B.utx");
        makeMod("Quiet", "System/A.u");
        // Mods further down this list win over those above. The long-named mod comes first and
        // loses A.u and C.uax to Deep Roads and B.utx to Old Harbour, hence three files and two
        // names in the hint.
        writeText(modsIniURL(), "[Mods]\nEnabled=" + longName + "\nEnabled=Deep Roads\nEnabled=Old Harbour\n");
        WindowFixture fixture;
        fixture.open();
        QTRY_VERIFY(shown(child(modRow(fixture, longName), "overridden")));

        struct Case {
            std::string mod;
            QString text; // empty: no hint
            QString help;
        };
        for (const Case& want : {
                 Case { longName, "overridden: 3 files", "Overridden by Deep Roads and Old Harbour" },
                 Case { "Deep Roads", "", "" }, Case { "Old Harbour", "", "" },
                 Case { "Quiet", "", "" }, // switched off, so it provides nothing
             }) {
            QQuickItem* label = child(modRow(fixture, want.mod), "overridden");
            QCOMPARE(shown(label), !want.text.isEmpty());
            if (want.text.isEmpty())
                continue;
            AccessibleNode node = accessibleNode(fixture.window.get(), QAccessible::StaticText, want.text);
            QCOMPARE(node.description, want.help);
        }
        // The long name gives way to the hint and the arrows rather than running under them.
        QQuickItem* row = modRow(fixture, longName);
        QQuickItem* name = child(row, "modName");
        QQuickItem* label = child(row, "overridden");
        QVERIFY(name->property("truncated").toBool());
        // Edges are compared in scene coordinates because each item's own x is relative to its
        // parent: the name must end before the hint starts, and the hint before the up arrow.
        QVERIFY(name->mapToScene(QPointF(name->width(), 0)).x() <= label->mapToScene(QPointF(0, 0)).x());
        QVERIFY(label->mapToScene(QPointF(label->width(), 0)).x() <= child(row, "moveUp")->mapToScene(QPointF()).x());
        fixture.screenshot("mods-overridden");

        // One file left in common: the singular.
        std::filesystem::remove_all(modsURL() / "Deep Roads");
        // With Deep Roads gone only Textures/B.utx is still shared, with Old Harbour, so the count
        // falls from 3 to 1. The row is looked up afresh at each poll, as loading may rebuild it.
        fixture.launcher->loadMods();
        QTRY_COMPARE(child(modRow(fixture, longName), "overridden")->property("text").toString(),
            QStringLiteral("overridden: 1 file"));
        QCOMPARE(accessibleNode(fixture.window.get(), QAccessible::StaticText, "overridden: 1 file").description,
            QStringLiteral("Overridden by Old Harbour"));
    }

    // Qt Test pairs this with the test of the same name by its _data suffix and runs that test
    // once for each row.
    void updateBarWhileDownloading_data()
    {
        QTest::addColumn<bool>("sized");
        QTest::newRow("with a length") << true;
        QTest::newRow("without a length") << false;
    }

    void updateBarWhileDownloading()
    {
        QFETCH(bool, sized);
        WindowFixture fixture("2.1.0", key);
        fixture.open();
        serveSlowRelease(fixture, sized);
        // Pressed from the keyboard, Update hands the focus on as it goes, and Cancel gives it to Update back.
        QQuickWindow* window = fixture.window.get();
        fixture.item("update")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Space);
        // More than 1,048,576 bytes, about a sixteenth of the package, shows that data is flowing
        // while plenty is left, so the bar's value below lies strictly between 0 and 1.
        QTRY_VERIFY_WITH_TIMEOUT(fixture.launcher->downloadReceived() > (1 << 20), 10000);
        QTRY_VERIFY(shown(fixture.item("cancelUpdate")));
        // Qt Quick falls back to the content item when no other item holds the focus, so this
        // catches a focus lost when the Update button went away.
        QTRY_VERIFY(window->activeFocusItem() != window->contentItem());
        QVERIFY(window->activeFocusItem()->isVisible() && window->activeFocusItem()->isEnabled());
        // A known length gives the bar with a value; without one there is no fraction to show, and
        // the other indicator takes its place.
        QCOMPARE(shown(fixture.item("downloadProgress")), sized);
        QCOMPARE(shown(fixture.item("updateProgress")), !sized);
        if (sized) {
            double value = fixture.item("downloadProgress")->property("value").toDouble();
            QVERIFY2(value > 0 && value < 1, qPrintable(QString::number(value)));
            QVERIFY(fixture.item("downloadText")->property("text").toString().endsWith(" of 16.8 MB"));
            fixture.screenshot("update-downloading");
        }

        fixture.item("cancelUpdate")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(shown(fixture.item("update")));
        QTRY_COMPARE(window->activeFocusItem(), fixture.item("update"));
        // Focus has to return as keyboard focus, so that the ring is drawn and the player can see
        // where they are.
        QVERIFY(fixture.item("update")->property("visualFocus").toBool());
        QVERIFY(!shown(fixture.item("cancelUpdate")));
        QVERIFY(!shown(fixture.item("downloadProgress")));
        QVERIFY(!shown(fixture.item("updateProgress")));
        QVERIFY(!fixture.launcher->error());
        // Cancelling is not an error and does not withdraw the release, so Update can be pressed
        // again.
        QVERIFY(fixture.launcher->newer().has_value());
    }
};

// A class with Q_OBJECT defined in a .cpp file needs its generated moc source included after the
// class, which is what the line after this one does.
KELVANE_UI_TEST_MAIN(ModToolsTest)
#include "mod_tools_test.moc"
