/*
 * Drives the setup card through a real window and a scripted setup tool, from the empty prompt
 * through chosen inputs to a finished or failed run. The tool's output lines move the launcher,
 * the view follows, and the tests read the result from item properties, accessible nodes and
 * grabbed pixels. Gate files in the test home hold the scripted tool at a known point, so a state
 * can be examined for as long as needed. Waiting checks are used where the tool or the view reacts
 * later, plain ones where the state must already be there.
 */
#include "accessible_actions.h"
#include "core/game/locations.h"

#include <QMimeData>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

// A setup tool that reports each phase and then waits for the test to open its gate, so every state
// of a run can be looked at. It writes the install marker before DONE, as the real tool does.
const char* const gatedSetup = R"(gate() { while [ ! -e "$HOME/gate$1" ]; do sleep 0.02; done; }
while [ $# -gt 0 ]; do [ "$1" = --dest ] && dest=$2; shift; done
echo "STEP find"
gate 1
echo "STEP check"
echo "PROGRESS 40"
gate 2
echo "STEP copy"
echo "PROGRESS 70"
gate 3
mkdir -p "$dest" && printf 'edition=US 1.53: exact\n' > "$dest/.kv1-installed"
echo "EDITION detected US 1.53: exact"
echo "PROGRESS 100"
echo "DONE"
)";

// The script tests only that the file exists, so its content can be empty. A gate stays open until
// cleanup removes it.
void openGate(int number) { writeText(testHome().path() / ("gate" + std::to_string(number)), ""); }

// Gives the symbol names in phase order, so a single comparison covers the whole row. The tests
// use the circle for a phase not done, the dotted circle for the running one and the checkmark for
// a done one.
QStringList phaseSymbols(const WindowFixture& fixture)
{
    QStringList symbols;
    for (int index = 0; index < 4; ++index) {
        QQuickItem* phase = viewItem(fixture, "phase" + std::to_string(index));
        symbols << child(phase, "phaseSymbol")->property("name").toString();
    }
    return symbols;
}

// Creates the file as well as its address, so the launcher is handed a path that exists.
QUrl inputFile(const std::string& name)
{
    std::filesystem::path file = testHome().path() / "copies" / name;
    writeText(file, "data");
    return QUrl::fromLocalFile(QString::fromStdString(file.string()));
}

} // namespace

class SetupCardTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        removeGameData();
        // An open gate left behind would let the next gated run rush past the state its test wants
        // to see.
        for (int gate = 1; gate <= 3; ++gate)
            std::filesystem::remove(testHome().path() / ("gate" + std::to_string(gate)));
    }

    void promptBeforeAnySetup()
    {
        WindowFixture fixture;
        fixture.open();
        QVERIFY(shown(fixture.item("setupCard")));
        QVERIFY(!shown(fixture.item("installedCard")));
        QVERIFY(shown(fixture.item("dropPrompt")));
        QVERIFY(hasAccessibleNode(fixture.window.get(), QAccessible::StaticText, "Drop your copy of the game here"));
        QVERIFY(hasAccessibleNode(fixture.window.get(), QAccessible::StaticText,
            "Installed game folder, CD, disc image (.iso, .bin/.cue, .mdf), installer or .zip"));
        QVERIFY(!accessibleNode(fixture.window.get(), QAccessible::Button, "Choose\u2026").state.disabled);
        QVERIFY(!shown(fixture.item("clear")));
        QVERIFY(shown(fixture.item("supportedNote")));
        QVERIFY(!shown(fixture.item("phases")));
        // The dashed border in faint gold; the zone filled with the card colour.
        QQuickItem* zone = fixture.item("dropZone");
        QImage picture = fixture.grab();
        // The sample sits 10 above the bottom edge in the middle of the zone, inside the border.
        QVERIFY(
            near(pixelAt(picture, zone->mapToScene({ zone->width() / 2, zone->height() - 10 })), QColor("#221e25")));
        // Along the top edge the line comes and goes: dashes of faint gold over the window's background.
        int dash = 0, gap = 0;
        // Half steps from 20 to 199.5 give 360 samples. Red 90 with blue 50 counts as a dash and
        // red 30 as a gap, while blended pixels between the two limits count as neither. Asking
        // for over 40 of both rules out a solid line as well as a missing one.
        for (qreal x = 20; x < 200; x += 0.5) {
            QColor edge = pixelAt(picture, zone->mapToScene({ x, 0.4 }));
            dash += edge.red() > 70 && edge.red() > edge.blue() + 30;
            gap += edge.red() < 40;
        }
        QVERIFY2(dash > 40 && gap > 40, qPrintable(QStringLiteral("%1 dash and %2 gap samples").arg(dash).arg(gap)));
        fixture.screenshot("setup-empty");

        // A drag of files over the window lights the zone up until it leaves.
        QMimeData data;
        // The drag events keep only a pointer to this data, so it has to outlive them.
        data.setUrls({ inputFile("Game.iso") });
        QPoint middle(fixture.window->width() / 2, fixture.window->height() / 2);
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(fixture.window.get(), &enter);
        QDragMoveEvent move(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(fixture.window.get(), &move);
        QTRY_VERIFY(fixture.window->mainView()->property("dropping").toBool());
        picture = fixture.grab();
        QColor lit = pixelAt(picture, zone->mapToScene({ zone->width() / 2, zone->height() - 10 }));
        // Gold at 8 % over the window's background.
        QVERIFY(near(lit, QColor(39, 32, 30), 3));
        fixture.screenshot("setup-dropping");
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(fixture.window.get(), &leave);
        QTRY_VERIFY(!fixture.window->mainView()->property("dropping").toBool());
    }

    void chosenInputsAreListedAndCleared()
    {
        WindowFixture fixture;
        fixture.open();
        QUrl longName = inputFile("Tamsin Vale and the Hollow Crown - Collector's Edition Disc One (Europe, "
                                  "Rev A, Bonus Content Included).iso");
        // The files are queued before the press, because the press takes its answer from this
        // list.
        fixture.services.choices.push_back({ inputFile("Setup.exe"), longName });
        pressNode(accessibleNode(fixture.window.get(), QAccessible::Button, "Choose\u2026"));
        QTRY_COMPARE(fixture.launcher->inputs().size(), 2);

        QCOMPARE(
            child(viewItem(fixture, "input0"), "inputName")->property("text").toString(), QStringLiteral("Setup.exe"));
        // The name has to be cut in the middle: the beginning tells the game, and the ending keeps
        // the file type visible.
        QString shortened = child(viewItem(fixture, "input1"), "inputName")->property("text").toString();
        QVERIFY2(shortened.contains(u'\u2026') && shortened.endsWith(".iso") && shortened.startsWith("Tamsin"),
            qPrintable(shortened));
        // The shortened name must leave at least 28 of the zone's width free.
        QVERIFY(child(viewItem(fixture, "input1"), "inputName")->width() <= fixture.item("dropZone")->width() - 28);
        // A screen reader gets the whole name.
        QVERIFY(hasAccessibleNode(fixture.window.get(), QAccessible::StaticText, longName.fileName()));
        QVERIFY(!shown(fixture.item("dropPrompt")));
        QVERIFY(!accessibleNode(fixture.window.get(), QAccessible::Button, "Add more\u2026").state.disabled);
        QVERIFY(fixture.item("install")->isEnabled());
        fixture.screenshot("setup-two-inputs");

        pressNode(accessibleNode(fixture.window.get(), QAccessible::Button, "Clear"));
        // Checked without waiting, so clearing has to take effect within the press itself.
        QVERIFY(fixture.launcher->inputs().isEmpty());
        QVERIFY(shown(fixture.item("dropPrompt")));
        QVERIFY(!fixture.item("install")->isEnabled());
    }

    void runFollowedPhaseByPhase()
    {
        WindowFixture fixture;
        fixture.bundle.script("KV1Setup", gatedSetup);
        fixture.open();
        fixture.launcher->add({ inputFile("Game.zip") });
        pressNode(accessibleNode(fixture.window.get(), QAccessible::Button, "Install"));

        // Only the first step has been reported here, and the tool is held at gate 1.
        QTRY_COMPARE(phaseSymbols(fixture), (QStringList { "circle.dotted", "circle", "circle", "circle" }));
        QVERIFY(!shown(fixture.item("progress")));
        QVERIFY(!shown(fixture.item("supportedNote")));
        QVERIFY(!fixture.item("choose")->isEnabled());
        QVERIFY(!fixture.item("clear")->isEnabled());
        QVERIFY(!fixture.item("install")->isEnabled());
        fixture.screenshot("setup-finding");

        openGate(1);
        QTRY_VERIFY(shown(fixture.item("progress")));
        // The tool went from find straight to check, which is the third phase. The second was
        // never reported, yet it shows as done because a later one has begun.
        QCOMPARE(phaseSymbols(fixture),
            (QStringList { "checkmark.circle.fill", "checkmark.circle.fill", "circle.dotted", "circle" }));
        openGate(2);
        // PROGRESS 70 becomes 0.7. The tool prints STEP copy before it, so once this value shows
        // the symbols can be read without waiting.
        QTRY_COMPARE(fixture.item("progress")->property("value").toDouble(), 0.7);
        QCOMPARE(phaseSymbols(fixture),
            (QStringList {
                "checkmark.circle.fill", "checkmark.circle.fill", "checkmark.circle.fill", "circle.dotted" }));
        // The running phase's symbol in gold, the done ones in green, the bar's fill in gold.
        QImage picture = fixture.grab();
        QQuickItem* bar = fixture.item("progress");
        // A point at 30 % of the width lies well inside a bar filled to 70 %.
        QVERIFY(near(pixelAt(picture, bar->mapToScene({ bar->width() * 0.3, bar->height() / 2 })), QColor("#d9a955")));
        fixture.screenshot("setup-copying");

        openGate(3);
        QTRY_VERIFY(!fixture.launcher->running());
        // The tool writes its marker before it ends, so the game must count as installed as soon
        // as the run is over.
        QVERIFY(fixture.launcher->installed());
        QTRY_VERIFY(shown(fixture.item("installedCard")));
        QVERIFY(!shown(fixture.item("setupCard")));
        QVERIFY(shown(fixture.item("play")));
        QVERIFY(!shown(fixture.item("install")));
        fixture.screenshot("installed-after-setup");
    }

    void barFollowsAFloodOnceAFrame()
    {
        WindowFixture fixture;
        // This tool prints nothing and just sleeps, so the lines handled below are the run's only
        // output.
        fixture.blockingSibling("KV1Setup");
        fixture.open();
        fixture.launcher->add({ inputFile("Game.zip") });
        fixture.launcher->install();
        QTRY_VERIFY(fixture.launcher->running());
        fixture.launcher->handle("STEP copy");
        int announced = 0;
        // Connected after the step line, so that only announcements following it are counted.
        connect(fixture.launcher.get(), &Launcher::shownProgressChanged, this, [&] { ++announced; });
        // The values climb from 0.05 to 100 in steps of 0.05, all within one turn of the event
        // loop.
        for (int line = 1; line <= 2000; ++line)
            fixture.launcher->handle(QStringLiteral("PROGRESS %1").arg(line / 20.0));
        // The launcher's own value is current after each line, while the announcement waits for
        // the event loop. The 2000 lines therefore end in a single signal carrying the last value,
        // and the view isn't updated for each line.
        QCOMPARE(fixture.launcher->progress(), 1.0);
        QCOMPARE(announced, 0);
        QTRY_COMPARE(fixture.item("progress")->property("value").toDouble(), 1.0);
        QCOMPARE(announced, 1);
    }

    void failedRunLeavesItsPhases()
    {
        WindowFixture fixture;
        fixture.bundle.script("KV1Setup",
            "echo 'STEP find'\necho 'STEP unpack'\necho 'STEP check'\n"
            "echo 'ERROR files The game files are damaged.'\nexit 1\n");
        fixture.open();
        fixture.launcher->add({ inputFile("Broken.iso") });
        fixture.launcher->install();
        // The error comes from a printed line and the end of the run from the process exiting, so
        // each has its own wait.
        QTRY_VERIFY(fixture.launcher->error().has_value());
        QTRY_VERIFY(!fixture.launcher->running());
        // The run fails in the third phase, which drops from the dotted circle to a plain one, the
        // same symbol as the phase never reached. Only the colours checked below tell the two
        // apart.
        QCOMPARE(phaseSymbols(fixture),
            (QStringList { "checkmark.circle.fill", "checkmark.circle.fill", "circle", "circle" }));
        QVERIFY(!shown(fixture.item("progress")));
        // The input is kept, so the user can press Install again without choosing the file anew.
        QCOMPARE(fixture.launcher->inputs().size(), 1);
        QVERIFY(fixture.item("install")->isEnabled());
        // The stopped phase's circle in gold, the one to come dim.
        QImage picture = fixture.grab();
        for (auto [index, colour] : { std::pair { 2, "#d9a955" }, std::pair { 3, "#a39c93" } }) {
            QQuickItem* text = child(viewItem(fixture, "phase" + std::to_string(index)), "phaseText");
            // The stopped phase keeps the bright text though its symbol is gold; the phase never
            // reached has text and symbol in the same dim colour.
            QCOMPARE(text->property("color").value<QColor>(), QColor(index == 2 ? "#eee8df" : "#a39c93"));
            QQuickItem* symbol = child(viewItem(fixture, "phase" + std::to_string(index)), "phaseSymbol");
            QCOMPARE(symbol->property("color").value<QColor>(), QColor(colour));
        }
        Q_UNUSED(picture);
        fixture.screenshot("setup-failed");
    }
};

KELVANE_UI_TEST_MAIN(SetupCardTest)
#include "setup_card_test.moc"
