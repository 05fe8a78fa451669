// Every state of the window in the language it is run in (LANGUAGE=ru, de, or qps for the pseudo-language,
// whose texts run 40 % longer than English), checked for texts that are cut, controls that run into each
// other and a window that grows wider than it is made; each state written as a picture under
// screenshots/<language>/.

#include "accessible_actions.h"
#include "core/game/locations.h"
#include "translations.h"

#include <QDir>
#include <QTranslator>
#include <functional>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

const std::string key = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";

// The language the window speaks in this run, as the screenshots' folder names it.
QString language;

// Names that come from outside and may shorten to fit: mods, the files given to setup, the game's title.
bool mayShorten(const QQuickItem* text)
{
    // The name may sit on the text or on an item around it, so the walk goes up through the
    // parents to the root. A label deep inside an item named modName is let off too.
    static const QStringList names { "modName", "inputName", "title" };
    for (const QQuickItem* item = text; item; item = item->parentItem())
        if (names.contains(item->objectName()))
            return true;
    return false;
}

QString describe(const QQuickItem* item)
{
    // Up to three of the nearest named items, outermost first, with unnamed ones passed over. A
    // button named update in updateBar reads "updateBar/update", after the name of a third item
    // further out if there is one.
    QStringList path;
    for (const QQuickItem* at = item; at && path.size() < 3; at = at->parentItem())
        if (!at->objectName().isEmpty())
            path.prepend(at->objectName());
    QString text = item->property("text").toString();
    // The three values go into one arg call, which fills them in together, so a "%1" inside a
    // shown text is not taken for a placeholder. An item without a text property gives an empty
    // text.
    return QStringLiteral("%1 (%2) \u201c%3\u201d")
        .arg(path.join(u'/'), QString::fromLatin1(item->metaObject()->className()), text);
}

// Asked by class name, since the header of QQuickText is private to Qt; types derived from it in
// QML count as well.
bool isText(const QQuickItem* item) { return item->inherits("QQuickText"); }

// What a player reads or presses: a control of Qt Quick Controls, or a text with something in it.
bool isReadOrPressed(const QQuickItem* item)
{
    return item->inherits("QQuickControl") || (isText(item) && !item->property("text").toString().isEmpty());
}

// isVisible already takes the parents into account, but opacity is the item's own. inspect makes
// up for that by not going below an item that is not drawn.
bool drawn(const QQuickItem* item) { return item->isVisible() && item->opacity() > 0.01; }

// The findings under item, whose parts outside `clip` (in the scene) are not drawn.
void inspect(const QQuickItem* item, QRectF clip, const QRectF& window, QStringList& findings, bool outside = false)
{
    // Leaves out the whole subtree. The children of a faded item keep an opacity of 1 of their
    // own, so testing them one by one would report texts nobody sees.
    if (!drawn(item))
        return;
    // Scene coordinates, so that items with different parents, the clip and the window can be
    // compared directly.
    QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // An empty rectangle intersects nothing, so a text squeezed to zero width would pass as unseen
    // just when it is worst. For such an item its top left corner decides.
    bool seen = scene.isEmpty() ? clip.contains(scene.topLeft()) : clip.intersects(scene);
    if (isText(item) && seen && !item->property("text").toString().isEmpty() && !mayShorten(item)) {
        // 0 is Text.NoWrap; a text that wraps may be narrower than its content asks for, as it can
        // take another line.
        bool wraps = item->property("wrapMode").toInt() != 0;
        qreal contentWidth = item->property("contentWidth").toReal();
        // The three tests form one chain, so a text gives one finding here at most. One pixel is
        // allowed for rounding: at a width of 100, content of 100.6 passes and 101.5 is reported.
        // The last test is left out once an item around the text has been reported as outside.
        if (item->property("truncated").toBool())
            findings << describe(item) + QStringLiteral(" is cut short");
        else if (!wraps && contentWidth > item->width() + 1)
            findings << describe(item) + QStringLiteral(" needs %1 but has %2").arg(contentWidth).arg(item->width());
        else if (!outside && (scene.right() > clip.right() + 1 || scene.left() < clip.left() - 1))
            findings << describe(item) + QStringLiteral(" runs out of what shows it");
    }
    // What runs out is named once, not again for each of its parts.
    if (!outside && isReadOrPressed(item) && seen
        && (scene.right() > window.right() + 1 || scene.left() < window.left() - 1)) {
        findings << describe(item) + QStringLiteral(" runs out of the window");
        // A copy passed down by value, so it quiets the parts of this item and not its siblings.
        // Texts inside that are cut short or lack room are still reported.
        outside = true;
    }
    // Done after the item's own checks, because clipping cuts what is inside an item and not the
    // item itself. From here on clip is what the children can be seen through.
    if (item->clip())
        clip = clip.intersected(scene);

    QList<QQuickItem*> children = item->childItems();
    // Holds the siblings already looked at, so each pair is compared once. Direct children of one
    // item are compared with each other and not with their parent, so a label on its own button is
    // no overlap.
    QList<QPair<QQuickItem*, QRectF>> placed;
    for (QQuickItem* child : children) {
        if (!drawn(child) || !isReadOrPressed(child) || child->width() < 1 || child->height() < 1)
            continue;
        // Cut to the clip first: a row scrolled out of a list may lie under the footer in the
        // scene without being drawn there.
        QRectF area = child->mapRectToScene(QRectF(0, 0, child->width(), child->height())).intersected(clip);
        if (area.isEmpty())
            continue;
        for (const auto& [other, otherArea] : placed) {
            // Both sides of the shared area have to exceed one pixel. Buttons spanning 0 to 100
            // and 99.5 to 200 share a strip half a pixel wide and pass.
            QRectF common = area.intersected(otherArea);
            if (common.width() > 1 && common.height() > 1)
                findings << describe(child) + QStringLiteral(" overlaps ") + describe(other);
        }
        placed.append({ child, area });
    }
    // Goes over the children again without the filter above, since a plain layout or rectangle is
    // neither read nor pressed but may hold things that are.
    for (QQuickItem* child : children)
        inspect(child, clip, window, findings, outside);
}

void checkLayout(const WindowFixture& fixture, const QString& state)
{
    // Grabbing draws a frame, and only drawing settles positioners and layouts.
    QImage picture = fixture.grab();
    QStringList findings;
    // The window is made 600 wide; longer texts in another language must not push it wider.
    if (fixture.window->width() > 600)
        findings << QStringLiteral("the window is %1 wide").arg(fixture.window->width());
    // The window serves as the first clip too, and items with clip set narrow it on the way down.
    QRectF window(0, 0, fixture.window->width(), fixture.window->height());
    inspect(fixture.window->contentItem(), window, window, findings);
    // A finding carries no position, so alike rows with the same text give the same line, which is
    // kept once.
    findings.removeDuplicates();

    QString folder = QStringLiteral(KELVANE_SCREENSHOT_PATH "/") + language;
    QDir().mkpath(folder);
    // The suffix keeps pictures from a high resolution screen apart from those taken at normal
    // scale.
    QString suffix = fixture.window->devicePixelRatio() > 1 ? QStringLiteral("@2x") : QString();
    // Saved before the findings are judged, so a state that fails can still be looked at.
    QVERIFY(picture.save(folder + "/" + state + suffix + ".png"));
    // The failure message below has room for the first finding alone, so the full list goes to the
    // log.
    for (const QString& finding : findings)
        qWarning().noquote() << finding;
    QVERIFY2(findings.isEmpty(),
        qPrintable(
            QStringLiteral("%1: %2 finding(s), the first: %3").arg(state).arg(findings.size()).arg(findings.value(0))));
}

// The file can be chosen so that two mods hold the same one, or so that a mod brings a map.
void makeMod(const std::string& name, const std::string& file = "System/Code.u")
{
    writeText(modsURL() / name / file, "code");
}

QUrl inputFile(const std::string& name)
{
    // The file is really written, so the launcher is given a path that exists.
    std::filesystem::path file = testHome().path() / "copies" / name;
    writeText(file, "data");
    return QUrl::fromLocalFile(QString::fromStdString(file.string()));
}

void openMenu(WindowFixture& fixture, const char* button)
{
    // Opened by keyboard, with focus and then Space, so no position has to be known. The focus
    // leaving the button is the sign that the menu has opened; a picture taken earlier could show
    // the window without it.
    QQuickItem* opener = viewItem(fixture, button);
    QVERIFY(opener);
    opener->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(fixture.window.get(), Qt::Key_Space);
    QTRY_VERIFY(fixture.window->activeFocusItem() != opener);
}

// A layer not made yet has no panel open: it is made when the first panel is asked for.
bool panelOpen(const WindowFixture& fixture)
{
    QObject* shown = fixture.window->mainView()->findChild<QObject*>("dialogLayer");
    return shown && shown->property("opened").toBool();
}

// Three mods switched on and ordered, one overriding another's files, one with a map to start on, and a
// saved game made with other mods (a notice line with its slot button): what a player can start with.
void installWithMods()
{
    writeInstallMarker("US 1.53: exact");
    for (const char* folder : { "System", "Textures", "Maps" })
        std::filesystem::create_directories(gameURL() / folder);
    // This mod and the next both bring Textures/B.utx; that shared file is what makes one override
    // the other.
    makeMod("Bright Lanterns", "Textures/B.utx");
    makeMod("Deep Roads", "Textures/B.utx");
    makeMod("Old Harbour", "Maps/Harbour.unr");
    writeText(modsIniURL(), "[Mods]\nEnabled=Bright Lanterns\nEnabled=Deep Roads\nEnabled=Old Harbour\n");
    // The middle piece needs its length of 8 given: built from the literal alone, the string would
    // end at the first zero byte. The bytes 0x06 and 0x0b equal the lengths of the texts after
    // them, 6 and 11, so another mod name needs another byte.
    std::string slot = std::string("\x06KV1SAV") + std::string("\x05\0\0\0\x01\0\0\0", 8) + "\x0bOld Harbour";
    writeText(gameURL() / "Save" / "save1.kv1sav", slot);
}

// The same with one mod whose folder is gone and one unpacked a level too deep (a notice line and its fix).
void installWithFaultyMods()
{
    // Comes first, because the mod list is then written again in full, with Gone and Boxed after
    // the three good mods.
    installWithMods();
    writeText(modsURL() / "Boxed" / "Boxed" / "System" / "Boxed.u", "code");
    writeText(modsIniURL(),
        "[Mods]\nEnabled=Bright Lanterns\nEnabled=Deep Roads\nEnabled=Old Harbour\nEnabled=Gone\nEnabled=Boxed\n");
}

// An installed game with key bindings and no mods, used for the menu and for most of the dialogs.
void installWithBindings()
{
    writeInstallMarker("US 1.53: exact");
    writeText(settingsURL() / "Default.ini", "[Kelvane]\nGamepadBindingsSaved=True\n");
    writeText(settingsURL() / "DefUser.ini", "[Engine.Input]\nJoyX=Axis aStrafe\nSpace=Jump\n");
}

void offerSignedRelease(WindowFixture& fixture)
{
    // The signature never arrives, so an update that is started stays under way for as long as the
    // picture needs.
    fixture.feed.serve("/Launcher.zip.sig", HttpServer::Route { 200, {}, HttpServer::Behaviour::NeverAnswer });
    fixture.offerRelease("2.2.0", "Faster starts and a fix for the mod list.", true);
    QTRY_VERIFY(fixture.item("updateBar")->isVisible());
}

// A setup tool that reports its phases up to copying and then waits.
const char* const copyingSetup = "echo 'STEP find'\necho 'STEP check'\necho 'STEP copy'\necho 'PROGRESS 70'\n"
                                 "echo $$ >> \"$HOME/siblings\"\nexec sleep 60\n";

// One row of the table below. everyStateFits runs before, makes the fixture, sets up the panels,
// opens the window and runs reach, in that order.
struct State {
    const char* name;
    // Files written before the window opens; whether it opens with the window's own panels.
    std::function<void()> before;
    bool panels;
    // What the player does once it is open, up to the state to look at.
    std::function<void(WindowFixture&)> reach;
};

const std::vector<State>& states()
{
    // Built on the first call and kept, so an index handed out by the data function still fits in
    // the test. A name is used for the test row and for the picture's file, so two equal names
    // would write to one picture.
    static const std::vector<State> table {
        { "setup-empty", [] {}, false, [](WindowFixture&) {} },
        { "setup-two-inputs", [] {}, false,
            [](WindowFixture& fixture) {
                // The second name is far too long for its row; inputName is among the names that
                // may shorten, so it is not reported.
                fixture.launcher->add({ inputFile("Setup.exe"),
                    inputFile("Tamsin Vale and the Hollow Crown - Collector's Edition Disc One (Europe).iso") });
                QTRY_COMPARE(fixture.launcher->inputs().size(), 2);
            } },
        { "setup-copying", [] {}, false,
            [](WindowFixture& fixture) {
                // The script notes its process number and then turns into sleep through exec,
                // which keeps that number, so the note still points at the waiting process.
                fixture.bundle.script("KV1Setup", copyingSetup);
                fixture.launcher->add({ inputFile("Game.zip") });
                fixture.launcher->install();
                // The script's last report, "PROGRESS 70", arrives as 0.7; once it is there the
                // earlier steps have been read too.
                QTRY_COMPARE(fixture.launcher->progress(), 0.7);
            } },
        { "setup-failed", [] {}, false,
            [](WindowFixture& fixture) {
                fixture.bundle.script("KV1Setup",
                    "echo 'STEP find'\necho 'STEP unpack'\necho 'STEP check'\n"
                    "echo 'ERROR files The game files are damaged.'\nexit 1\n");
                fixture.launcher->add({ inputFile("Broken.iso") });
                fixture.launcher->install();
                // The error line is printed before the script exits, so the error can be there
                // while the tool still counts as running. Both waits are needed to see the settled
                // state.
                QTRY_VERIFY(fixture.launcher->error().has_value());
                QTRY_VERIFY(!fixture.launcher->running());
            } },
        { "banners", [] {}, false,
            [](WindowFixture& fixture) {
                // The lines go straight to the launcher as if a setup tool had printed them, so no
                // process is needed. The error is sent last, and its banner is the one waited for.
                fixture.launcher->handle("WARNING damaged The disc image looks damaged: some of the game files "
                                         "could not be read, so the copy may be incomplete.");
                fixture.launcher->handle("REPORT https://example.org/report?kind=disc");
                fixture.launcher->handle("ERROR stopped The setup tool stopped before it was done.");
                QTRY_VERIFY(fixture.item("errorBanner")->isVisible());
            } },
        { "installed-no-mods", [] { writeInstallMarker(); }, false, [](WindowFixture&) {} },
        { "installed-with-mods", installWithFaultyMods, false,
            [](WindowFixture& fixture) {
                // The three parts may appear in different frames, so each is waited for by itself.
                QTRY_VERIFY(shown(fixture.item("modsNotice")));
                QTRY_VERIFY(shown(viewItem(fixture, "slotMods")));
                QTRY_VERIFY(shown(viewItem(fixture, "overridden")));
            } },
        // As the README shows the window.
        { "mods-two-on",
            [] {
                writeInstallMarker("US 1.53: exact");
                for (const char* folder : { "System", "Maps" })
                    std::filesystem::create_directories(gameURL() / folder);
                for (const char* mod : { "Bright Lanterns", "Deep Roads", "Old Harbour" })
                    makeMod(mod);
                writeText(modsURL() / "Old Harbour" / "Maps" / "Harbour.unr", "map");
                // Bright Lanterns is left out of the list, so the picture shows two mods on and
                // one off.
                writeText(modsIniURL(), "[Mods]\nEnabled=Old Harbour\nEnabled=Deep Roads\n");
            },
            false, [](WindowFixture& fixture) { QTRY_VERIFY(shown(fixture.item("startMap"))); } },
        { "playing", installWithMods, false,
            [](WindowFixture& fixture) {
                fixture.blockingSibling("Kelvane");
                fixture.launcher->play();
                // If the game does not start, the launcher's own error becomes the failure
                // message.
                QTRY_VERIFY2(fixture.launcher->playing(), qPrintable(fixture.launcher->error().value_or("")));
            } },
        { "menu-open", installWithBindings, false, [](WindowFixture& fixture) { openMenu(fixture, "more"); } },
        { "mod-sets-menu", installWithMods, false, [](WindowFixture& fixture) { openMenu(fixture, "modSets"); } },
        { "start-map-list", installWithMods, false,
            [](WindowFixture& fixture) {
                // The control has to be shown before openMenu can give it the focus.
                QTRY_VERIFY(shown(fixture.item("startMap")));
                openMenu(fixture, "startMap");
            } },
        { "update-offered", [] {}, false, offerSignedRelease },
        { "update-installing", [] {}, false,
            [](WindowFixture& fixture) {
                offerSignedRelease(fixture);
                fixture.launcher->updateLauncher();
                // Stays true from here on, because the signature served by offerSignedRelease
                // never comes.
                QTRY_VERIFY(fixture.launcher->updating());
            } },
        { "update-notes", [] {}, true,
            [](WindowFixture& fixture) {
                offerSignedRelease(fixture);
                fixture.launcher->whatsNew();
                QTRY_VERIFY(panelOpen(fixture));
            } },
        { "dialog-reset-settings", installWithBindings, true,
            [](WindowFixture& fixture) {
                fixture.launcher->resetSettings();
                QTRY_VERIFY(panelOpen(fixture));
            } },
        { "dialog-reset-pad", installWithBindings, true,
            [](WindowFixture& fixture) {
                fixture.launcher->resetPad();
                QTRY_VERIFY(panelOpen(fixture));
            } },
        { "dialog-remove", installWithBindings, true,
            [](WindowFixture& fixture) {
                fixture.launcher->removeGame();
                QTRY_VERIFY(panelOpen(fixture));
            } },
        { "dialog-about", installWithBindings, true,
            [](WindowFixture& fixture) {
                fixture.launcher->about();
                QTRY_VERIFY(panelOpen(fixture));
            } },
        { "dialog-up-to-date", installWithBindings, true,
            [](WindowFixture& fixture) {
                fixture.launcher->checkForUpdate(true);
                QTRY_VERIFY(panelOpen(fixture));
            } },
        { "mod-set-name", installWithMods, true,
            [](WindowFixture& fixture) {
                fixture.launcher->saveCurrentModSet();
                QTRY_VERIFY(panelOpen(fixture));
            } },
    };
    return table;
}

} // namespace

class LayoutCheckTest : public QObject {
    Q_OBJECT

private slots:
    void init() { qputenv("KELVANE_STANDIN_SECONDS", "0.1"); }
    void cleanup() { removeGameData(); }

    void everyStateFits_data()
    {
        QTest::addColumn<int>("index");
        // The row carries an index instead of the State itself, which holds functions and would
        // have to be known to Qt's meta type system to travel through the table.
        for (int index = 0; index < int(states().size()); ++index)
            QTest::newRow(states()[size_t(index)].name) << index;
    }

    void everyStateFits()
    {
        QFETCH(int, index);
        const State& state = states()[size_t(index)];
        // Runs before the fixture exists, so the window finds these files from the start.
        state.before();
        WindowFixture fixture("2.1.0", key);
        // Replaced before open(), so the window comes up with the services that show panels inside
        // it.
        if (state.panels)
            fixture.desktop = std::make_unique<QtPlatformServices>();
        fixture.open();
        state.reach(fixture);
        // A failed check inside reach returns from that function alone. Without this test the
        // layout of a half reached state would be judged and its picture saved under the state's
        // name.
        if (QTest::currentTestFailed())
            return;
        checkLayout(fixture, QString::fromLatin1(state.name));
        // Reached after a bad layout too, since a failed check in checkLayout returns no further
        // than here; otherwise the sleeping processes would be left behind.
        fixture.stopSiblings();
    }
};

int main(int argc, char** argv)
{
    // The result is not used: the call is made for what it sets up, before the application object
    // exists.
    kelvane::testing::testHome();
    QGuiApplication application(argc, argv);
    std::filesystem::path resources = std::filesystem::path(KELVANE_BUNDLE_PATH) / "Contents" / "Resources";
    if (qEnvironmentVariable("LANGUAGE") == u"qps") {
        // Owned by the application, because installTranslator does not take ownership and the
        // translator has to last as long as texts are shown.
        auto* pseudo = new QTranslator(&application);
        if (!pseudo->load(QStringLiteral("kelvane_qps"), QStringLiteral(KELVANE_PSEUDO_TRANSLATION_FOLDER))) {
            qCritical("no pseudo-language in " KELVANE_PSEUDO_TRANSLATION_FOLDER);
            // Ends the run with an error, as going on would check other texts under the
            // pseudo-language's name.
            return 1;
        }
        QCoreApplication::installTranslator(pseudo);
        language = QStringLiteral("qps");
    } else {
        language = kelvane::installTranslations(resources / "translations");
        // An empty result means no translation was installed; the pictures then go to the folder
        // "en".
        if (language.isEmpty())
            language = QStringLiteral("en");
    }
    kelvane::prepareApplication(resources);
    LayoutCheckTest test;
    // Takes the command line, so one state can be run alone, for example with
    // everyStateFits:playing.
    return QTest::qExec(&test, argc, argv);
}

#include "layout_check_test.moc"
