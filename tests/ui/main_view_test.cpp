#include "app/http_transport.h"
#include "core/game/locations.h"
#include "ui_fixture.h"

#include <QMimeData>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

const std::string key = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";

QColor theme(const char* name) { return QColor::fromString(name); }

// Delivers a drag over the middle of the window and, when it is taken, drops it there.
bool dragAndDrop(QWindow* window, QMimeData* data)
{
    // Both events and the drop use the same point, so whatever accepts the move is also what gets
    // the drop.
    QPoint middle(window->width() / 2, window->height() / 2);
    QDragEnterEvent enter(middle, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(middle, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    // The answer to the move decides, as in a real drag. A refused drag ends with a leave instead
    // of a drop, so the view gets an end to the enter it saw and can clear its "dropping" state.
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window, &leave);
        return false;
    }
    QDropEvent drop(middle, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    // True needs two acceptances, of the move above and of the drop itself.
    return drop.isAccepted();
}

// Goes through the accessibility interface, not the mouse, so it needs no position or hover. A
// failed QVERIFY in here returns from this helper only: the test is marked as failed but goes on
// with its next line.
void press(const AccessibleNode& node)
{
    QVERIFY(node.interface && node.interface->actionInterface());
    node.interface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the slot of the same name. The tests share no window: each builds its own
// fixture, and the game data on disk is the state that has to be cleared between them.
class MainViewTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test and every data row, failed ones included. Without it an install marker
    // written by one row would make the next "not installed" row start with a game.
    void cleanup() { removeGameData(); }

    // "setup" is a column of its own because the status text does not settle it: two rows read
    // "Ready to play" in the same green, one with setup false and one with setup true.
    void statusRowFollowsTheLauncher_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("setup");
        QTest::newRow("not installed") << "not-installed"
                                       << "Not installed"
                                       << "#a39c93" << true;
        QTest::newRow("ready") << "ready"
                               << "Ready to play"
                               << "#7bc47f" << false;
        // Adding inputs to an installed game changes setup alone. The text and colour stay those
        // of the "ready" row, since the installed game can still be played.
        QTest::newRow("inputs for a new installation") << "reinstall"
                                                       << "Ready to play"
                                                       << "#7bc47f" << true;
        QTest::newRow("installing over the game") << "installing"
                                                  << "Installing\u2026"
                                                  << "#d9a955" << true;
        QTest::newRow("playing") << "playing"
                                 << "Playing"
                                 << "#7bc47f" << false;
    }

    // The state names are this test's own. Each is reached by the steps a player would take: a
    // marker on disk, then add(), install() or play() on the launcher.
    void statusRowFollowsTheLauncher()
    {
        QFETCH(QString, state);
        QFETCH(QString, status);
        QFETCH(QString, colour);
        QFETCH(bool, setup);
        WindowFixture fixture;
        // Every state but the first has a game already, "installing" too, which makes that row an
        // installation over an existing one.
        if (state != "not-installed")
            writeInstallMarker("US 1.53: exact");
        fixture.blockingSibling("KV1Setup");
        fixture.blockingSibling("Kelvane");
        fixture.open();
        Launcher& launcher = *fixture.launcher;
        // Both rows need an input, and "installing" needs it before install() is called. The
        // test's home folder serves as one because it exists.
        if (state == "reinstall" || state == "installing")
            launcher.add({ QUrl::fromLocalFile(QString::fromStdString(testHome().path().string())) });
        if (state == "installing") {
            launcher.install();
            QTRY_VERIFY(launcher.running());
        }
        if (state == "playing") {
            launcher.play();
            QTRY_VERIFY(launcher.playing());
        }

        // The wait is for the text, which follows the launcher through the event loop. Once it is
        // right, setup is compared without waiting.
        QTRY_COMPARE(fixture.item("status")->property("text").toString(), status);
        QCOMPARE(launcher.property("setup").toBool(), setup);
        QImage picture = fixture.grab();
        QQuickItem* dot = fixture.item("statusDot");
        // The middle of the dot in scene coordinates, which is how pixelAt addresses the grabbed
        // picture.
        QPointF centre = dot->mapToScene(QPointF(dot->width() / 2, dot->height() / 2));
        QVERIFY(near(pixelAt(picture, centre), theme(colour.toLatin1())));
        // The same words must reach a screen reader, so a status that is only drawn would fail
        // here.
        QVERIFY(hasAccessibleNode(fixture.window.get(), QAccessible::StatusBar, status));
        fixture.screenshot("status-" + state);
    }

    void headerShowsTheTitleOnTheGradient()
    {
        writeInstallMarker("UK 1.1: supported");
        WindowFixture fixture;
        fixture.open();
        QCOMPARE(
            fixture.item("title")->property("text").toString(), QStringLiteral("Tamsin Vale and the Hollow Crown"));
        QVERIFY(hasAccessibleNode(fixture.window.get(), QAccessible::Heading, "Tamsin Vale and the Hollow Crown"));
        QImage picture = fixture.grab();
        QQuickItem* header = fixture.item("header");
        // The two ends of the gradient: the first pixel at the top left and the last one at the
        // bottom right. The header's own width and height are used as window coordinates, which
        // holds because the header starts at the window's corner. The tolerance of 4 allows for
        // the blend having begun at the sampled pixel.
        QVERIFY(near(pixelAt(picture, { 0.5, 0.5 }), theme("#6b1a1a"), 4));
        QVERIFY(near(pixelAt(picture, { header->width() - 1, header->height() - 1 }), theme("#1f0d14"), 4));
        // Below the header the window's own background.
        QVERIFY(near(pixelAt(picture, { 4, fixture.window->height() - 4.0 }), theme("#171419")));
    }

    void versionTextFromTheBundle_data()
    {
        QTest::addColumn<bool>("withVersion");
        QTest::newRow("with a version") << true;
        QTest::newRow("without one") << false;
    }

    void versionTextFromTheBundle()
    {
        QFETCH(bool, withVersion);
        WindowFixture fixture("2.1.0");
        // The file is replaced before open() so the launcher reads the new one. It keeps the
        // identifier and gives KelvaneVersion as an integer, so the row also shows that the 2 is
        // not taken for a version: the text must be "Kelvane", not "Kelvane 2".
        if (!withVersion)
            writeText(fixture.bundle.path() / "Contents" / "Info.plist",
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                "<key>CFBundleIdentifier</key><string>org.kelvane.launcher</string>"
                "<key>KelvaneVersion</key><integer>2</integer></dict></plist>\n");
        fixture.open();
        QCOMPARE(fixture.item("version")->property("text").toString(),
            withVersion ? QStringLiteral("Kelvane 2.1.0") : QStringLiteral("Kelvane"));
        // The about panel reads the same value: no version line rather than a made-up one.
        fixture.launcher->about();
        QCOMPARE(fixture.services.aboutPanels.back().version, withVersion ? QStringLiteral("2.1.0") : QString());
    }

    // Two rounds with one offer. In the first the download hangs, so the updating state can be
    // examined, and is then cancelled. In the second the feed answers and the update runs on until
    // it fails.
    void updateBarOffersTheRelease()
    {
        WindowFixture fixture("2.1.0", key);
        // A request that gets no answer holds the update at its first step for as long as the
        // checks below need. The route has to be there before the Update button is pressed.
        fixture.feed.serve("/Launcher.zip.sig", HttpServer::Route { 200, {}, HttpServer::Behaviour::NeverAnswer });
        fixture.open();
        QQuickItem* bar = fixture.item("updateBar");
        QVERIFY(!bar->isVisible());
        // Taken while the bar is hidden, so the difference after the offer is the bar's own
        // height: 44.
        int before = fixture.window->height();

        fixture.offerRelease("2.2.0", {}, true);
        QTRY_VERIFY(bar->isVisible());
        QTRY_COMPARE(fixture.window->height(), before + 44);
        QCOMPARE(
            fixture.item("updateOffer")->property("text").toString(), QStringLiteral("Kelvane 2.2.0 is available"));
        AccessibleNode update = accessibleNode(fixture.window.get(), QAccessible::Button, "Update");
        QVERIFY(!update.state.disabled);
        // An enabled button has no description. The text that explains a disabled one is checked
        // in updateButtonWhileSomethingRuns.
        QCOMPARE(update.description, QString());
        fixture.screenshot("update-offered");

        // The release was offered with notes to show, so they open in a panel and no address is
        // handed to the desktop.
        press(accessibleNode(fixture.window.get(), QAccessible::Button, "What's New"));
        QCOMPARE(fixture.services.notesPanels.size(), size_t(1));
        QVERIFY(fixture.services.opened.isEmpty());

        press(update);
        QTRY_VERIFY(fixture.launcher->updating());
        QTRY_VERIFY(fixture.item("updateProgress")->isVisible());
        QVERIFY(!fixture.item("whatsNew")->isVisible());
        QVERIFY(!fixture.item("update")->isVisible());
        // Hiding the button must also take it out of what a screen reader finds, not just out of
        // the picture.
        QVERIFY(!hasAccessibleNode(fixture.window.get(), QAccessible::Button, "Update"));
        // The same item carries the offer, the progress and the offer again, so this pointer stays
        // good for both rounds.
        QQuickItem* offer = fixture.item("updateOffer");
        QCOMPARE(offer->property("text").toString(), QStringLiteral("Downloading Kelvane 2.2.0\u2026"));
        fixture.screenshot("update-installing");

        // The bar follows the update through each step, and offers the release again once it failed.
        fixture.launcher->cancelUpdate();
        QTRY_VERIFY(!fixture.launcher->updating());
        QCOMPARE(offer->property("text").toString(), QStringLiteral("Kelvane 2.2.0 is available"));
        // Now both files are answered, with filler bytes. The update therefore gets past the
        // download as far as verifying, and ends there with an error.
        fixture.feed.serve("/Launcher.zip.sig", 200, QByteArray(88, 'A'));
        fixture.feed.serve("/Launcher.zip", 200, QByteArray(4096, 'z'));
        // Attached after the cancel, so the first round's texts are not in it, and before the
        // press, so the first "Downloading" is. The signal is named as a string because the item's
        // QML type is not known here, only QQuickItem.
        QSignalSpy changes(offer, SIGNAL(textChanged(QString)));
        press(accessibleNode(fixture.window.get(), QAccessible::Button, "Update"));
        // Download and verification together may take longer than the macro's usual five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(fixture.launcher->error(), 20000);
        QStringList shown;
        for (const QList<QVariant>& change : changes)
            shown << change.at(0).toString();
        // The whole list is compared, so a skipped, repeated or extra step fails as well as a
        // wrong one.
        QCOMPARE(shown,
            (QStringList { "Downloading Kelvane 2.2.0\u2026", "Verifying\u2026", "Kelvane 2.2.0 is available" }));
    }

    // Both rows disable the button, but just one has a reason to show: the player can quit the
    // game, while an installation gives no help text.
    void updateButtonWhileSomethingRuns_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("help");
        QTest::newRow("playing") << "playing"
                                 << "Quit the game first";
        QTest::newRow("installing") << "installing"
                                    << "";
    }

    void updateButtonWhileSomethingRuns()
    {
        QFETCH(QString, state);
        QFETCH(QString, help);
        writeInstallMarker("US 1.53: exact");
        WindowFixture fixture("2.1.0", key);
        fixture.blockingSibling("KV1Setup");
        fixture.blockingSibling("Kelvane");
        fixture.open();
        fixture.offerRelease("2.2.0");
        if (state == "playing") {
            fixture.launcher->play();
            QTRY_VERIFY(fixture.launcher->playing());
        } else {
            fixture.launcher->add({ QUrl::fromLocalFile(QString::fromStdString(testHome().path().string())) });
            fixture.launcher->install();
            QTRY_VERIFY(fixture.launcher->running());
        }
        AccessibleNode update = accessibleNode(fixture.window.get(), QAccessible::Button, "Update");
        // Waits for the item first. A node's state is the one read when the node was fetched, so
        // the next line fetches a new one, while the description is asked of the live interface.
        QTRY_VERIFY(!fixture.item("update")->isEnabled());
        QVERIFY(accessibleNode(fixture.window.get(), QAccessible::Button, "Update").state.disabled);
        QCOMPARE(fixture.item("update")->property("help").toString(), help);
        QCOMPARE(update.interface->text(QAccessible::Description), help);
        // A disabled button ignores the screen reader's press as it ignores a click.
        press(update);
        // Nothing is expected to happen, so there is nothing to wait for. The pause gives an
        // update that did start the time to show itself before the checks below.
        QTest::qWait(50);
        QVERIFY(!fixture.launcher->updating());
        // An invalid QVariant means no error: the press is ignored, not answered with a message.
        QCOMPARE(fixture.launcher->errorValue(), QVariant());

        QQuickItem* button = fixture.item("update");
        QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        // The pointer starts in the corner so that the second move is one into the button, which
        // is what sets off hovering.
        QTest::mouseMove(fixture.window.get(), QPoint(1, 1));
        QTest::mouseMove(fixture.window.get(), centre.toPoint());
        // The help of a disabled button still shows on hover: it says why the button is disabled.
        QTRY_VERIFY(button->property("hovering").toBool());
        // Leaves time for the help to appear before the screenshot. With an empty help there is
        // nothing to wait for.
        if (!help.isEmpty())
            QTest::qWait(700);
        fixture.screenshot("update-while-" + state);
    }

    // Messages are fed to handle() as lines: a kind, then for WARNING and ERROR a one-word code,
    // then the text for the player. "ERROR stopped The setup tool…" is therefore shown from "The"
    // on.
    void bannersStackBetweenCardAndFooter()
    {
        WindowFixture fixture;
        fixture.open();
        int before = fixture.window->height();
        Launcher& launcher = *fixture.launcher;
        launcher.handle("WARNING damaged The disc image looks damaged: some of the game files could not be read, "
                        "so the copy may be incomplete. Try another copy of the game, or report the problem.");
        // The address belongs to the message before it. Sent between the warning and the error, it
        // gives the warning a Report button and leaves the error without one.
        launcher.handle("REPORT https://example.org/report?kind=disc");
        launcher.handle("ERROR stopped The setup tool stopped before it was done.");
        QTRY_VERIFY(fixture.item("errorBanner")->isVisible());
        QQuickItem* warning = fixture.item("warningBanner");
        QQuickItem* error = fixture.item("errorBanner");
        QVERIFY(warning->isVisible());
        QTRY_VERIFY(warning->mapToScene({ 0, 0 }).y() < error->mapToScene({ 0, 0 }).y());
        QVERIFY(error->mapToScene({ 0, 0 }).y() < fixture.item("footer")->mapToScene({ 0, 0 }).y());
        // The view's height is a real number and the window's a whole one, hence the rounding. The
        // window has to follow the view each time a banner comes, goes or grows.
        QCOMPARE(fixture.window->height(), qRound(fixture.window->mainView()->height()));
        QVERIFY(fixture.window->height() > before + 60);
        // Equal limits keep the player from resizing the window, so they must move along whenever
        // the launcher changes its height.
        QCOMPARE(fixture.window->minimumSize(), fixture.window->maximumSize());
        QCOMPARE(fixture.window->width(), 600);

        // Only the warning has a page to report it on.
        QList<AccessibleNode> reports;
        // The tree is walked by hand because the number matters: hasAccessibleNode would be
        // content with one or more. Nodes marked invisible are left out, since hidden controls can
        // be in the tree too.
        for (const AccessibleNode& node : accessibleTree(fixture.window.get()))
            if (node.role == QAccessible::Button && node.name == "Report" && !node.state.invisible)
                reports << node;
        QCOMPARE(reports.size(), 1);
        QVERIFY(warning->mapToScene({ 0, 0 }).y() < reports.first().interface->rect().y());
        press(reports.first());
        QCOMPARE(fixture.services.opened, QList<QUrl> { QUrl("https://example.org/report?kind=disc") });
        QVERIFY(hasAccessibleNode(
            fixture.window.get(), QAccessible::StaticText, "The setup tool stopped before it was done."));
        fixture.screenshot("banners");

        // Each banner is an alert named by its whole message, however much of it the strip shows.
        QVERIFY(
            hasAccessibleNode(fixture.window.get(), QAccessible::AlertMessage, launcher.warning().value_or(QString())));
        QVERIFY(hasAccessibleNode(
            fixture.window.get(), QAccessible::AlertMessage, "The setup tool stopped before it was done."));

        // "More" shows the whole message and then reads "Less", each named for what it does, apart from the
        // footer's "More"; the error stays collapsed.
        qreal collapsed = warning->height();
        QList<AccessibleNode> mores;
        for (const AccessibleNode& node : accessibleTree(fixture.window.get()))
            if (node.role == QAccessible::Button && node.name == "Show the whole message" && !node.state.invisible)
                mores << node;
        // One for each banner. The first is taken as the warning's, which is the upper of the two,
        // and the growth checked below confirms it.
        QCOMPARE(mores.size(), 2);
        // The visible word and the accessible name differ on purpose here: the name is what the
        // search above matched, the word is read from the item itself.
        QCOMPARE(mores.first().interface->object()->property("text").toString(), QStringLiteral("More"));
        press(mores.first());
        QTRY_VERIFY(warning->height() > collapsed + 10);
        QCOMPARE(fixture.window->height(), qRound(fixture.window->mainView()->height()));
        QVERIFY(hasAccessibleNode(fixture.window.get(), QAccessible::Button, "Show less"));
        // Still found after the warning's button changed its name, so this one is the error's,
        // which was not expanded.
        QVERIFY(hasAccessibleNode(fixture.window.get(), QAccessible::Button, "Show the whole message"));
        fixture.screenshot("banner-expanded");

        // A banner that goes and comes back starts collapsed again.
        launcher.add({ QUrl::fromLocalFile(QString::fromStdString(testHome().path().string())) });
        // A new input takes the old error off the window, which is what lets the banner come back
        // as a new one below.
        QTRY_VERIFY(!fixture.item("errorBanner")->isVisible());
        launcher.install();
        launcher.handle("ERROR stopped Again.");
        QTRY_VERIFY(fixture.item("errorBanner")->isVisible());
    }

    // What came of the player's own action is a quiet banner of its own, read as an alert; a warning
    // shown before keeps its banner and its report link.
    void reportBannerAnswersTheAction()
    {
        writeInstallMarker("US 1.53: exact");
        WindowFixture fixture;
        // Makes the fixture's services report that opening failed, so the press on "Logs" further
        // down has something to tell the player.
        fixture.services.opens = false;
        fixture.open();
        Launcher& launcher = *fixture.launcher;
        launcher.handle("WARNING damaged The disc image looks damaged.");
        launcher.handle("REPORT https://example.org/report?kind=disc");
        // Checked before the press, so the banner seen later is known to come from the action and
        // not from the two messages.
        QVERIFY(!fixture.item("reportBanner")->isVisible());
        press(accessibleNode(fixture.window.get(), QAccessible::Button, "Logs"));
        QString line = "Could not open " + launcher.logsURL().toLocalFile() + ": no application opens folders.";
        QTRY_VERIFY(fixture.item("reportBanner")->isVisible());
        QVERIFY(hasAccessibleNode(fixture.window.get(), QAccessible::AlertMessage, line));
        QVERIFY(fixture.item("warningBanner")->isVisible());
        QVERIFY(hasAccessibleNode(fixture.window.get(), QAccessible::Button, "Report"));
        QTRY_VERIFY(fixture.item("warningBanner")->mapToScene({ 0, 0 }).y()
            < fixture.item("reportBanner")->mapToScene({ 0, 0 }).y());
        QCOMPARE(fixture.window->height(), qRound(fixture.window->mainView()->height()));
        fixture.screenshot("report-banner");
    }

    // One drop of three files has to reach the launcher as three additions in the order they were
    // dropped. The log is started after open(), so it holds just the changes the drop causes.
    void droppedFilesAreAddedOneByOne()
    {
        WindowFixture fixture;
        fixture.open();
        FieldLog log(fixture.launcher.get());
        QList<QUrl> files;
        for (const char* name : { "game.iso", "game.cue", "game.bin" }) {
            writeText(testHome().path() / "drop" / name, "x");
            files << QUrl::fromLocalFile(QString::fromStdString((testHome().path() / "drop" / name).string()));
        }
        // The drag events keep a pointer to the data without owning it, so it has to outlive them
        // and is deleted at the end of the test.
        auto* data = new QMimeData;
        data->setUrls(files);
        QVERIFY(dragAndDrop(fixture.window.get(), data));
        QCOMPARE(fixture.launcher->inputs(), files);
        // The recorded values grow by one file each time: the .iso alone, then with the .cue, then
        // with the .bin. Adding all at once would leave a single entry, though the final inputs
        // would be the same.
        QCOMPARE(log.of("inputs"),
            QStringList({ "[" + files[0].toString() + "]", "[" + files[0].toString() + ", " + files[1].toString() + "]",
                "[" + files[0].toString() + ", " + files[1].toString() + ", " + files[2].toString() + "]" }));
        QVERIFY(!fixture.window->mainView()->property("dropping").toBool());
        delete data;
    }

    void dropsWithoutLocalFilesDoNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text") << "text";
        QTest::newRow("image") << "image";
        QTest::newRow("web link") << "link";
    }

    // The text row carries the path of a folder that does exist, and the link row a name like a
    // disc image's. Neither is enough: the data must hold URLs, and they must be local files.
    void dropsWithoutLocalFilesDoNothing()
    {
        QFETCH(QString, kind);
        WindowFixture fixture;
        fixture.open();
        FieldLog log(fixture.launcher.get());
        QMimeData data;
        if (kind == "text")
            data.setText(QString::fromStdString(testHome().path().string()));
        else if (kind == "image")
            data.setImageData(QImage(4, 4, QImage::Format_RGB32));
        else
            data.setUrls({ QUrl("https://example.org/game.iso") });
        QVERIFY(!dragAndDrop(fixture.window.get(), &data));
        // The log is empty as a whole, so a refused drop may not touch any field it records, not
        // just the inputs.
        QCOMPARE(log.entries, QStringList());
        QVERIFY(!fixture.window->mainView()->property("dropping").toBool());
    }

    // Mods are counted from the folders on disk: one when the window opens, two after a second
    // folder is made and the installation is reported done.
    void modsRefreshWhenShownAndWhenInstalledChanges()
    {
        writeText(modsURL() / "Bright Lanterns" / "readme.txt", "x");
        WindowFixture fixture;
        fixture.open();
        QCOMPARE(fixture.launcher->mods().size(), size_t(1));
        QCOMPARE(fixture.feed.requests("/feed"), 1);

        writeText(modsURL() / "Old Roads" / "readme.txt", "x");
        fixture.launcher->handle("DONE");
        QVERIFY(fixture.launcher->installed());
        QCOMPARE(fixture.launcher->mods().size(), size_t(2));
        // Gives a second update check time to reach the feed. The count must stay at 1: a finished
        // installation reads the mods again but does not repeat the check.
        QTest::qWait(100);
        QCOMPARE(fixture.feed.requests("/feed"), 1);
    }

    // The mods decide the window's height, so they are there as it shows; the update check waits for the first
    // frame, and runs in the fetch helper, so this process never starts Qt's network access or TLS.
    void modsBeforeTheFirstFrameUpdateCheckAfterIt()
    {
        writeText(modsURL() / "Bright Lanterns" / "readme.txt", "x");
        WindowFixture fixture;
        // Launcher and window are built here, not by fixture.open(), because the test has to look
        // at the moment between show() and the first frame.
        fixture.launcher = std::make_unique<Launcher>(fixture.services, fixture.bundle.path());
        fixture.window = std::make_unique<MainWindow>();
        fixture.window->open(*fixture.launcher);
        bool framed = false;
        // Connected before show(), so the first frame cannot be missed.
        connect(fixture.window.get(), &QQuickWindow::frameSwapped, this, [&framed] { framed = true; });
        fixture.window->show();
        // No event loop has run in this test since show(), so the mods counted here were read
        // without waiting for a frame. The absent HttpTransfer shows the check had not begun by
        // then.
        QCOMPARE(fixture.launcher->mods().size(), size_t(1));
        QCOMPARE(fixture.launcher->findChild<HttpTransfer*>(), nullptr);
        QTRY_VERIFY(framed);
        QTRY_COMPARE(fixture.feed.requests("/feed"), 1);
        // Asked after the feed has seen its request, when a manager would exist if the launcher
        // itself had made the connection.
        QCOMPARE(fixture.launcher->findChild<QNetworkAccessManager*>(), nullptr);
    }

    void keyboardReachesEveryControl()
    {
        WindowFixture fixture;
        fixture.open();
        fixture.offerRelease("2.2.0");
        // Key presses need an active window to have a focus item to go to.
        fixture.window->requestActivate();
        QTest::keyClick(fixture.window.get(), Qt::Key_Tab);
        QTRY_VERIFY(fixture.item("whatsNew")->hasActiveFocus());
        QTest::keyClick(fixture.window.get(), Qt::Key_Tab);
        QTRY_VERIFY(fixture.item("skipVersion")->hasActiveFocus());
        QTest::keyClick(fixture.window.get(), Qt::Key_Tab);
        QTRY_VERIFY(fixture.item("update")->hasActiveFocus());
        QVERIFY(accessibleNode(fixture.window.get(), QAccessible::Button, "Update").state.focused);
        // The gold ring just outside the focused button.
        // Grabbing lays the window out first, so positions are read after it.
        QImage picture = fixture.grab();
        QQuickItem* update = fixture.item("update");
        // Two pixels to the left of the button at half its height, so outside the button but on
        // its ring.
        QPointF ring = update->mapToScene(QPointF(-2, update->height() / 2));
        QVERIFY(near(pixelAt(picture, ring), theme("#d9a955"), 12));
        fixture.screenshot("focus-update");

        // Two steps back from Update: over the skip button to "What's New", the reverse of the way
        // in.
        QTest::keyClick(fixture.window.get(), Qt::Key_Backtab);
        QTest::keyClick(fixture.window.get(), Qt::Key_Backtab);
        QTRY_VERIFY(fixture.item("whatsNew")->hasActiveFocus());
        QTest::keyClick(fixture.window.get(), Qt::Key_Return);
        QCOMPARE(fixture.services.notesPanels.size(), size_t(1));
    }

    // With a game installed, Play is the view's default button. Its clicks are counted to tell a
    // Return that reached it from one that another button took.
    void returnPressesTheDefaultActionUnlessOnAButton()
    {
        writeInstallMarker("US 1.53: exact");
        WindowFixture fixture;
        fixture.blockingSibling("Kelvane");
        fixture.open();
        fixture.offerRelease("2.2.0");
        QQuickItem* play = fixture.item("play");
        QCOMPARE(fixture.window->mainView()->property("defaultButton").value<QQuickItem*>(), play);
        QSignalSpy clicks(play, SIGNAL(clicked()));
        fixture.window->requestActivate();
        // On another button Return presses that one.
        fixture.item("whatsNew")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(fixture.window.get(), Qt::Key_Return);
        QCOMPARE(clicks.size(), 0);
        QCOMPARE(fixture.services.notesPanels.size(), size_t(1));
        // Takes the focus off the button, so the key falls to the default. Key_Enter is the one on
        // the number pad, which has to work like Return.
        fixture.window->mainView()->forceActiveFocus();
        QTest::keyClick(fixture.window.get(), Qt::Key_Enter);
        QCOMPARE(clicks.size(), 1);
        QTRY_VERIFY(fixture.launcher->playing());
        // Play is disabled now; Return reaches it and does nothing.
        QTest::keyClick(fixture.window.get(), Qt::Key_Return);
        // Still the one click from before, as the launcher is playing by now.
        QCOMPARE(clicks.size(), 1);
    }

    void messagesFromOutsideStayPlainText()
    {
        WindowFixture fixture;
        fixture.open();
        const QString text = QStringLiteral("<b>Bright</b> &amp; <a href=\"file:///\">Lanterns</a>");
        fixture.launcher->handle("WARNING markup " + text);
        QTRY_VERIFY(fixture.item("warningBanner")->isVisible());
        QVERIFY(hasAccessibleNode(fixture.window.get(), QAccessible::StaticText, text));
        QQuickItem* message = nullptr;
        // The text item's class is private to Qt Quick, so it is found by its class name.
        for (auto* edit : fixture.item("warningBanner")->findChildren<QQuickItem*>())
            if (edit->inherits("QQuickTextEdit"))
                message = edit;
        QVERIFY(message);
        // Length tells plain text from parsed markup: the source as written has 51 characters,
        // while "Bright & Lanterns", which is what would remain of it as rich text, has 17.
        QTRY_COMPARE(message->property("length").toInt(), text.size());
        QVERIFY(message->property("readOnly").toBool());
    }

    void aboutPanelHasTheCredits()
    {
        writeInstallMarker("US 1.53: exact");
        WindowFixture fixture("2.1.0");
        fixture.open();
        fixture.launcher->about();
        QCOMPARE(fixture.services.aboutPanels.size(), size_t(1));
        const AboutPanel& panel = fixture.services.aboutPanels.front();
        QCOMPARE(panel.name, QStringLiteral("Kelvane Launcher"));
        QCOMPARE(panel.version, QStringLiteral("2.1.0"));
        // The last part is the actual game folder of this run, so the player can see where the
        // data lies.
        QCOMPARE(panel.credits,
            "Kelvane runs Tamsin Vale and the Sunken Crown (PC, 2001) from your own copy of the game. No game files "
            "are included. Game data: "
                + QString::fromStdString(gameURL().string()));
    }

    void windowNamesAndSize()
    {
        WindowFixture fixture;
        fixture.open();
        QCOMPARE(fixture.window->title(), QStringLiteral("Kelvane Launcher"));
        QVERIFY(hasAccessibleNode(fixture.window.get(), QAccessible::Window, "Kelvane Launcher"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Kelvane Launcher"));
        // On Linux the desktop uses this name to match the window to its .desktop entry, so it has
        // to equal that entry's name without the suffix.
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.kelvane.launcher"));
        QVERIFY(!QGuiApplication::windowIcon().isNull());
        QCOMPARE(fixture.window->width(), 600);
        QCOMPARE(fixture.window->minimumSize(), fixture.window->maximumSize());
        // With nothing but the default content the window is as high as the view asks to be, with
        // no space left over or cut off.
        QCOMPARE(fixture.window->height(), qRound(fixture.window->mainView()->implicitHeight()));
    }
};

// The slots are found through the class's meta-object. For a class declared in a .cpp that comes
// from the .moc include below, which has to follow the class.
KELVANE_UI_TEST_MAIN(MainViewTest)
#include "main_view_test.moc"
