/*
 * Runs the application's event loop through runApplication and checks how it ends when the window
 * closes: exit code 0, and what is left running or shown. That call blocks until the application
 * quits, so each test schedules its steps on timers beforehand and checks the outcome afterwards.
 * The polling helper chains steps by state instead of by fixed delays, each one waiting for the
 * condition that the step before it brings about.
 */
#include "core/game/locations.h"
#include "ui_fixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <csignal>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

QUrl location(const std::filesystem::path& path) { return QUrl::fromLocalFile(QString::fromStdString(path.string())); }

// Calls check every few milliseconds while the application runs, and does act once it holds.
void when(std::function<bool()> check, std::function<void()> act)
{
    // Both functions live in the connection, as long as the timer does, so whatever they capture
    // by reference must outlast the event loop.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, check = std::move(check), act = std::move(act)] {
        if (!check())
            return;
        // Stopped before act runs, so an act that processes events cannot be entered a second
        // time. Deletion is deferred because this lambda belongs to the timer and is still
        // executing.
        timer->stop();
        timer->deleteLater();
        act();
    });
    timer->start();
}

} // namespace

// The application around the window, run as the executable runs it: closing the window quits it.
class QuitTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { removeGameData(); }

    // A setup tool and the game both run when the window closes: the tool must be told to end,
    // while the game's process must survive.
    void closingDuringASetupStopsTheToolAndLeavesTheGame()
    {
        writeInstallMarker("US 1.53: exact");
        WindowFixture fixture;
        std::filesystem::path ended = testHome().path() / "setup-ended";
        // A marker left by an earlier run would pass for this tool's answer.
        std::filesystem::remove(ended);
        // The script loops until it receives SIGTERM and only its trap writes the marker, so a
        // tool killed outright would leave no file. The short sleep lets the shell reach the trap
        // quickly.
        fixture.bundle.script("KV1Setup",
            "trap 'echo terminated > \"$HOME/setup-ended\"; exit 0' TERM\n"
            "while true; do sleep 0.05; done");
        fixture.blockingSibling("Kelvane");
        fixture.launcher = std::make_unique<Launcher>(fixture.services, fixture.bundle.path());
        fixture.window = std::make_unique<MainWindow>();
        fixture.window->open(*fixture.launcher);
        Launcher& launcher = *fixture.launcher;

        // Always true, so this fires on the first tick, once the event loop is running.
        when([] { return true; },
            [&] {
                launcher.add({ location(testHome().path()) });
                launcher.install();
            });
        when([&] { return launcher.running(); }, [&] { launcher.play(); });
        // The tool needs a moment to set up its handler before it is asked to stop.
        when([&] { return launcher.playing(); },
            [&] { QTimer::singleShot(200, fixture.window.get(), &QWindow::close); });
        QCOMPARE(runApplication(launcher, *fixture.window, {}), 0);

        QCOMPARE(QString::fromStdString(readText(ended)), QStringLiteral("terminated\n"));
        QVERIFY(!launcher.running());
        int game = QString::fromStdString(readText(testHome().path() / "siblings")).trimmed().toInt();
        // Unreadable text converts to 0, and kill with process 0 addresses the test's own process
        // group and would succeed, so this must come first.
        QVERIFY(game > 0);
        // Signal 0 delivers nothing; a result of 0 only shows that the process still exists.
        QCOMPARE(::kill(game, 0), 0);
    }

    void closingWithNothingRunningQuitsAtOnce()
    {
        WindowFixture fixture;
        fixture.launcher = std::make_unique<Launcher>(fixture.services, fixture.bundle.path());
        fixture.window = std::make_unique<MainWindow>();
        fixture.window->open(*fixture.launcher);
        QTimer::singleShot(100, fixture.window.get(), &QWindow::close);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(runApplication(*fixture.launcher, *fixture.window, {}), 0);
        // The close comes after about 100 ms, so the bound leaves ample room for a slow machine.
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(!fixture.window->isVisible());
    }

    // Ctrl+Q closes the window as its close button does, with the menu open too.
    void controlQQuitsAsClosingDoes()
    {
        WindowFixture fixture;
        fixture.launcher = std::make_unique<Launcher>(fixture.services, fixture.bundle.path());
        fixture.window = std::make_unique<MainWindow>();
        fixture.window->open(*fixture.launcher);
        MainWindow* window = fixture.window.get();
        when([window] { return window->isExposed(); },
            [window] {
                // Space opens the menu of the focused button, so Ctrl+Q arrives while it is open.
                window->mainView()->findChild<QQuickItem*>("more")->forceActiveFocus(Qt::TabFocusReason);
                QTest::keyClick(window, Qt::Key_Space);
                QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
            });
        QCOMPARE(runApplication(*fixture.launcher, *fixture.window, {}), 0);
        QVERIFY(!fixture.window->isVisible());
    }

    void filesGivenAsArgumentsAreAddedOnceShown()
    {
        WindowFixture fixture;
        writeText(testHome().path() / "open" / "game.iso", "x");
        std::filesystem::create_directories(testHome().path() / "open" / "Game Folder");
        fixture.launcher = std::make_unique<Launcher>(fixture.services, fixture.bundle.path());
        fixture.window = std::make_unique<MainWindow>();
        fixture.window->open(*fixture.launcher);
        FieldLog log(fixture.launcher.get());
        QString iso = QString::fromStdString((testHome().path() / "open" / "game.iso").string());
        QString folder = QString::fromStdString((testHome().path() / "open" / "Game Folder").string());
        // The further 50 ms leaves time for a wrongly accepted third argument to show up.
        when([&] { return fixture.launcher->inputs().size() == 2; },
            [&] { QTimer::singleShot(50, fixture.window.get(), &QWindow::close); });
        QCOMPARE(runApplication(*fixture.launcher, *fixture.window,
                     { iso, QStringLiteral("--verbose"), QStringLiteral("no such file"), folder }),
            0);
        // Of the four arguments, the option and the path that does not exist are dropped; the
        // other two keep their order.
        QCOMPARE(fixture.launcher->inputs(), QList<QUrl>({ QUrl::fromLocalFile(iso), QUrl::fromLocalFile(folder) }));
        QCOMPARE(log.of("inputs").size(), 2);
    }
};

KELVANE_UI_TEST_MAIN(QuitTest)
#include "quit_test.moc"
