/*
 * Starts GameRun on shell scripts written into a temporary bundle, so that starting, ending and
 * outliving the run are checked with real child processes. GameLog turns the run's signals into
 * strings in the order they arrive, and the cases compare that list with what they expect. The end
 * of a child is only noticed while the event loop runs, which is why the cases poll for it instead
 * of checking once.
 */
#include "app/game_run.h"
#include "app_fixture.h"
#include "core/game/locations.h"

#include <csignal>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

// Everything a run announces, in order.
struct GameLog {
    QStringList entries;

    explicit GameLog(GameRun& run)
    {
        QObject::connect(&run, &GameRun::stateChanged,
            [this](GameRun::State state) { entries << (state == GameRun::State::Playing ? "playing" : "idle"); });
        QObject::connect(&run, &GameRun::startFailed, [this](const QString&) { entries << "startFailed"; });
        QObject::connect(&run, &GameRun::exited, [this](const std::optional<QString>& failure) {
            entries << "exited:" + failure.value_or(QStringLiteral("well"));
        });
    }
};

} // namespace

// The game's run on its own: the engine is a script written by each case, a real child process.
class GameRunTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        removeGameData();
        std::filesystem::create_directories(gameURL());
    }

    void aRunEndsWithHowTheGameEnded_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("end");
        // The output holds "[Crash]" but the script ends with code 0, so a bracketed line alone
        // must not make the end a failure.
        QTest::newRow("a normal end") << "echo '[Crash] not this time'"
                                      << "exited:well";
        QTest::newRow("an error") << "echo '[Mods] Hats needs a newer engine'; exit 5"
                                  << QString::fromUtf8(
                                         "exited:The game stopped with an error (code 5): [Mods] Hats needs "
                                         "a newer engine See the log: More \xE2\x86\x92 Open Logs.");
    }

    void aRunEndsWithHowTheGameEnded()
    {
        QFETCH(QString, script);
        QFETCH(QString, end);
        TestBundle bundle;
        bundle.script("Kelvane", script.toStdString());
        GameRun run;
        GameLog log(run);
        QVERIFY(run.start(bundle.runtime(), std::nullopt));
        QCOMPARE(run.state(), GameRun::State::Playing);
        // Playing is set by the time start returns, while Idle follows later from the event loop.
        // The log is polled as well, since "exited" comes after "idle".
        QTRY_COMPARE_WITH_TIMEOUT(run.state(), GameRun::State::Idle, 20000);
        QTRY_COMPARE(log.entries, (QStringList { "playing", "idle", end }));
    }

    void aRuntimeThatCannotStartIsNoGame()
    {
        TestBundle bundle; // no Kelvane
        GameRun run;
        GameLog log(run);
        QVERIFY(!run.start(bundle.runtime(), std::nullopt));
        QCOMPARE(run.state(), GameRun::State::Idle);
        QCOMPARE(log.entries, QStringList { "startFailed" });
    }

    void goingAwayLeavesTheGameRunning()
    {
        TestBundle bundle;
        std::filesystem::path pidFile = testHome() / "game.pid";
        // The test home outlives a single case, and an old pid file would end the wait below too
        // early.
        std::filesystem::remove(pidFile);
        // exec puts sleep in the shell's place under the same pid, so the number written by echo
        // $$ is that of the lasting process.
        bundle.script("Kelvane", "echo $$ > '" + pidFile.string() + "'; exec sleep 30");
        {
            GameRun run;
            QVERIFY(run.start(bundle.runtime(), std::nullopt));
            // The shell creates the file empty before echo fills it, hence the check of its size.
            QTRY_VERIFY(std::filesystem::exists(pidFile) && std::filesystem::file_size(pidFile) > 0);
        }
        pid_t pid = std::stoi(readText(pidFile));
        QTest::qWait(100);
        // Signal 0 delivers nothing; the call only tells whether the pid exists.
        QCOMPARE(::kill(pid, 0), 0);
        ::kill(pid, SIGKILL);
    }
};

KELVANE_APP_TEST_MAIN(GameRunTest)
#include "game_run_test.moc"
