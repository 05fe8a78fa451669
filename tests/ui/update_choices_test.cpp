/*
 * Checks what a player can decide about an offered update: skip it, turn automatic checks off,
 * read its notes, or leave it to the package manager. Each test drives a real window through
 * WindowFixture and looks at the bar, the panel, the settings file and the feed's request count.
 * Restarts are played by building a second launcher over the same test home, so the settings file
 * is the state that carries over.
 */
#include "accessible_actions.h"
#include "core/game/locations.h"

#include <QQuickWindow>
#include <QSignalSpy>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

std::filesystem::path settingsFile() { return testHome().path() / ".config" / "Kelvane" / "Launcher.conf"; }

// Null until the first panel has been asked for.
QObject* layer(const WindowFixture& fixture) { return fixture.window->mainView()->findChild<QObject*>("dialogLayer"); }

// A layer not made yet has no panel open: it is made when the first panel is asked for.
bool panelOpen(const WindowFixture& fixture)
{
    QObject* shown = layer(fixture);
    return shown && shown->property("opened").toBool();
}

// Searches from the layer's content item, and needs the layer to exist, so wait for panelOpen()
// first.
QQuickItem* panelItem(const WindowFixture& fixture, const char* name)
{
    return child(layer(fixture)->property("contentItem").value<QQuickItem*>(), name);
}

} // namespace

class UpdateChoicesTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The settings outlive a fixture, so a skipped version or a turned-off check would
        // otherwise leak into the next test. The same goes for the package folder that the last
        // test puts in the environment.
        std::filesystem::remove(settingsFile());
        ::unsetenv("DPKG_ADMINDIR");
    }

    // Each block is one run of the program. Its fixture is destroyed at the closing brace, before
    // the next one starts with the settings it left.
    void skipSurvivesARestartAndANewerReleaseShowsAgain()
    {
        {
            WindowFixture fixture;
            fixture.open();
            fixture.offerRelease("2.2.0");
            QTRY_VERIFY(fixture.item("updateBar")->isVisible());
            fixture.screenshot("update-bar-choices");
            // No panel is open here, so the bar's button is the only one with this name, as
            // accessibleNode() requires.
            pressNode(accessibleNode(fixture.window.get(), QAccessible::Button, "Skip This Version"));
            QTRY_VERIFY(!fixture.item("updateBar")->isVisible());
            QVERIFY(readText(settingsFile()).find("2.2.0") != std::string::npos);
        }
        {
            // A later start: the skipped release stays away, though the feed was asked.
            WindowFixture fixture;
            // Served before opening, so that the automatic check at the first showing already
            // finds it.
            fixture.serveRelease("2.2.0");
            fixture.open();
            // open() only knows that the request has arrived. The pause gives the answer time to
            // be handled, since something that must not appear can't be polled for.
            QTest::qWait(200);
            QVERIFY(!fixture.launcher->newer());
            // Asking says what is there, skipped or not.
            fixture.launcher->chooseMenuEntry("checkForUpdates");
            QTRY_VERIFY(fixture.item("updateBar")->isVisible());
        }
        {
            WindowFixture fixture;
            // The settings still name 2.2.0 as skipped, which must not hide 2.3.0.
            fixture.serveRelease("2.3.0");
            fixture.open();
            QTRY_VERIFY(fixture.item("updateBar")->isVisible());
            QCOMPARE(
                fixture.item("updateOffer")->property("text").toString(), QStringLiteral("Kelvane 2.3.0 is available"));
        }
    }

    void automaticChecksOffAskNothingUntilTheUserDoes()
    {
        // The launcher and window are made by hand, because open() would wait for a request that
        // must not come.
        WindowFixture fixture;
        fixture.serveRelease("2.2.0");
        fixture.launcher = std::make_unique<Launcher>(fixture.services, fixture.bundle.path());
        // The entry is found by its place in the menu, so adding one before it moves the index;
        // the text compared below confirms it is the right one.
        QCOMPARE(fixture.launcher->menuEntries()[7].checked, true);
        fixture.launcher->chooseMenuEntry("automaticChecks");
        QVERIFY(!fixture.launcher->automaticChecks());
        QCOMPARE(fixture.launcher->menuEntries()[7].text, QStringLiteral("Check for Updates Automatically"));
        QCOMPARE(fixture.launcher->menuEntries()[7].checked, false);
        // Dropped first, because a plain assignment would build the new launcher while the old one
        // was still alive.
        fixture.launcher.reset();

        // The choice holds at the next start.
        fixture.launcher = std::make_unique<Launcher>(fixture.services, fixture.bundle.path());
        QVERIFY(!fixture.launcher->automaticChecks());
        fixture.window = std::make_unique<MainWindow>();
        fixture.window->open(*fixture.launcher, nullptr);
        fixture.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
        QTest::qWait(300);
        // Nothing was asked at the showing, so the single request counted at the end is the one
        // the user made.
        QCOMPARE(fixture.feed.requests("/feed"), 0);
        fixture.launcher->chooseMenuEntry("checkForUpdates");
        QTRY_VERIFY(fixture.item("updateBar")->isVisible());
        QCOMPARE(fixture.feed.requests("/feed"), 1);
    }

    void notesRenderWithoutFetchingAndOfferTheChoices()
    {
        WindowFixture fixture;
        // Has to be set before open(), which then gives the launcher these services and the window
        // its own panels.
        fixture.desktop = std::make_unique<QtPlatformServices>();
        // Both pictures can be fetched, so a count of zero shows that the notes never asked for
        // them. The body needn't be a real picture.
        fixture.feed.serve("/image.png", 200, "png");
        fixture.feed.serve("/raw.png", 200, "png");
        fixture.open();
        const QString image = fixture.feed.url("/image.png").toString();
        const QString raw = fixture.feed.url("/raw.png").toString();
        fixture.serveRelease("2.2.0",
            QStringLiteral("## Faster starts\n\n- *Mods* load **twice** as fast\n- `Mods.ini` is kept\n\n"
                           "[Release page](https://example.org/r) and [a file](file:///etc/passwd)\n\n"
                           "![shot](%1) <img src=\"%2\">")
                .arg(image, raw));
        fixture.launcher->checkForUpdate(false);
        QTRY_VERIFY(fixture.launcher->newer());
        pressNode(accessibleNode(fixture.window.get(), QAccessible::Button, "What's New"));
        QTRY_VERIFY(panelOpen(fixture));
        QQuickItem* notes = panelItem(fixture, "panelNotes");
        QVERIFY(shown(notes));
        // The panel holds the notes already turned from Markdown into HTML. Tags are matched
        // without their closing bracket, as they may carry attributes.
        const QString html = fixture.desktop->dialogs().panel().notes;
        QVERIFY(html.contains("<h2"));
        QVERIFY(html.contains("<li"));
        QVERIFY(html.contains("font-style:italic"));
        QVERIFY(html.contains("monospace"));
        QVERIFY(html.contains("href=\"https://example.org/r\""));
        // The web link keeps its address while the file link loses its own. The Markdown picture
        // makes no image tag, and the raw one is left as escaped text.
        QVERIFY(!html.contains("file:"));
        QVERIFY(!html.contains("<img"));
        QVERIFY(html.contains("&lt;img"));
        fixture.screenshot("update-notes");
        QTest::qWait(200);
        QCOMPARE(fixture.feed.requests("/image.png"), 0);
        QCOMPARE(fixture.feed.requests("/raw.png"), 0);

        QSignalSpy links(&fixture.desktop->dialogs(), &WindowDialogs::linkOpened);
        // Calls the opening step directly, past the rendering that already dropped such links, to
        // show that it refuses these schemes by itself.
        fixture.desktop->dialogs().openLink(QUrl("file:///etc/passwd"));
        fixture.desktop->dialogs().openLink(QUrl("javascript:alert(1)"));
        QCOMPARE(links.size(), 0);

        // The panel's controls, by name and role, in reading order on the Tab chain.
        QVERIFY(hasAccessibleNode(fixture.window.get(), QAccessible::Button, "Update"));
        QVERIFY(hasAccessibleNode(fixture.window.get(), QAccessible::Button, "Later"));
        QVERIFY(notes->hasActiveFocus() || panelItem(fixture, "panelConfirm")->hasActiveFocus());
        // The bar's button of the same name is behind the panel; the panel's own one answers.
        QAccessibleInterface* skip = QAccessible::queryAccessibleInterface(panelItem(fixture, "panelOther"));
        QCOMPARE(skip->text(QAccessible::Name), QStringLiteral("Skip This Version"));
        QCOMPARE(skip->role(), QAccessible::Button);
        skip->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(!panelOpen(fixture));
        // Skipping from the panel has the same effect as from the bar: the offer is gone and the
        // version is stored.
        QVERIFY(!fixture.launcher->newer());
        QVERIFY(readText(settingsFile()).find("2.2.0") != std::string::npos);
    }

    void aPackagedLauncherSendsThePlayerToThePackageManager()
    {
        // Declared before the fixture, so the folder outlives the launcher that is pointed at it.
        TemporaryFolder dpkg;
        WindowFixture fixture;
        // A package's list names one installed path per line. The bundle's path is written with
        // its links resolved, so that a temporary folder reached through a link is still named by
        // its real place.
        dpkg.write("info/kelvane-launcher.list",
            "/.\n/usr\n" + std::filesystem::weakly_canonical(fixture.bundle.path()).string() + "\n");
        ::setenv("DPKG_ADMINDIR", dpkg.path().c_str(), 1);
        // The launcher is made here, after the list and the variable are in place.
        fixture.open();
        fixture.offerRelease("2.2.0");
        QCOMPARE(fixture.item("updateOffer")->property("text").toString(),
            QStringLiteral("Kelvane 2.2.0 is available from your package manager."));
        QVERIFY(!fixture.item("update")->isVisible());
        QVERIFY(shown(fixture.item("whatsNew")));
        QVERIFY(shown(fixture.item("skipVersion")));
        fixture.screenshot("update-packaged");
        // Called directly, because the button is hidden: the launcher itself must decline to
        // update too.
        fixture.launcher->updateLauncher();
        QVERIFY(!fixture.launcher->updating());
        fixture.launcher->whatsNew();
        // No desktop was set, so the recording services received the request and kept what the
        // panel would have shown.
        QCOMPARE(fixture.services.notesPanels.back().updatable, false);
    }
};

// The class is declared in a source file, so the generated code for its slots is included after
// it, at the end.
KELVANE_UI_TEST_MAIN(UpdateChoicesTest)

#include "update_choices_test.moc"
