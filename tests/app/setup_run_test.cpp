/*
 * Runs SetupRun against real child processes, most of them short shell scripts, and checks which
 * signals it emits, in what order, and how stop() ends the child. Where order matters, a RunLog is
 * attached before start() and turns the signals into strings, so a run can be compared as one
 * list. Output and exit reach SetupRun through the event loop, so the tests wait for a step or for
 * Idle before they look further.
 */
#include "app/setup_run.h"
#include "app_fixture.h"

#include <QElapsedTimer>
#include <csignal>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

// Signal 0 delivers nothing and only asks whether the process exists. A child that has ended but
// was not waited for still exists, so a false answer after stop() also shows that it was reaped.
bool alive(qint64 pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0; }

// Everything a run announces, as "what:value", in order.
struct RunLog {
    // Signals without a value are entered as the bare word, such as "completed".
    QStringList entries;

    // Attach it before start(), which has already changed the state when it returns. The
    // connections keep this object's address, so the log must stay where it was built.
    explicit RunLog(SetupRun& run)
    {
        QObject::connect(&run, &SetupRun::stateChanged,
            [this](SetupRun::State state) { entries << (state == SetupRun::State::Running ? "running" : "idle"); });
        // The value is read back from the run while the signal is being delivered, so the entry
        // holds the step of that moment.
        QObject::connect(
            &run, &SetupRun::stepChanged, [this, &run] { entries << "step:" + QString::number(run.step()); });
        QObject::connect(&run, &SetupRun::progressChanged,
            [this, &run] { entries << "progress:" + QString::number(run.progress()); });
        QObject::connect(&run, &SetupRun::errorReported, [this](const QString& text) { entries << "error:" + text; });
        QObject::connect(
            &run, &SetupRun::warningReported, [this](const QString& text) { entries << "warning:" + text; });
        // A missing link still makes an entry, so a REPORT line with an unusable address shows up
        // in the order.
        QObject::connect(&run, &SetupRun::reportOffered, [this](const std::optional<QUrl>& link) {
            entries << "report:" + (link ? link->toString() : QStringLiteral("absent"));
        });
        QObject::connect(&run, &SetupRun::editionFound, [this](const QString& text) { entries << "edition:" + text; });
        QObject::connect(&run, &SetupRun::completed, [this] { entries << "completed"; });
        // The message is left out, so the comparison rests on the event alone.
        QObject::connect(&run, &SetupRun::startFailed, [this](const QString&) { entries << "startFailed"; });
        QObject::connect(
            &run, &SetupRun::exited, [this](int status) { entries << "exited:" + QString::number(status); });
    }
};

// The path is put together without looking at the disk, so it also serves the case where the tool
// is absent.
QString program(const TestBundle& bundle) { return QString::fromStdString((bundle.runtime() / "KV1Setup").string()); }

} // namespace

// The setup tool's run on its own, with a real child process for each case.
class SetupRunTest : public QObject {
    Q_OBJECT

private slots:
    // One line of each kind goes through the run: "PROGRESS 50" becomes 0.5, "STEP check" becomes
    // step 2, and DONE moves to step 4 before "completed". The second REPORT has a space in its
    // host and yields no link.
    void aRunAnnouncesWhatTheToolSays()
    {
        TestBundle bundle;
        bundle.script("KV1Setup",
            "echo 'STEP check'; echo 'PROGRESS 50'; echo 'WARNING w Scratched.'; echo 'REPORT https://example.org/r';"
            "echo 'REPORT https://exa mple.org/'; echo 'EDITION found US 1.53: exact'; echo 'ERROR e Bad disc.'; echo "
            "DONE");
        SetupRun run;
        RunLog log(run);
        run.start(program(bundle), {});
        QCOMPARE(run.state(), SetupRun::State::Running);
        QTRY_COMPARE_WITH_TIMEOUT(run.state(), SetupRun::State::Idle, 20000);
        // "exited:0" follows "idle" but is expected as soon as the state is Idle, so the run must
        // announce both before control returns to the test.
        QCOMPARE(log.entries,
            (QStringList { "running", "step:0", "step:2", "progress:0.5", "warning:Scratched.",
                "report:https://example.org/r", "report:absent", "edition:US 1.53: exact", "error:Bad disc.", "step:4",
                "completed", "idle", "exited:0" }));
    }

    // A failed start ends with "startFailed" and "idle"; no "exited" follows, because no process
    // ever ran.
    void aToolThatCannotStartEndsTheRun()
    {
        TestBundle bundle; // no KV1Setup
        SetupRun run;
        RunLog log(run);
        run.start(program(bundle), {});
        QTRY_COMPARE_WITH_TIMEOUT(run.state(), SetupRun::State::Idle, 20000);
        QCOMPARE(log.entries, (QStringList { "running", "step:0", "startFailed", "idle" }));
    }

    // The script touches a file before it says "check", so the file is there once step 2 is seen.
    // After its removal, only a second child could bring it back.
    void aSecondStartWaitsForNoRun()
    {
        TestBundle bundle;
        std::filesystem::path second = testHome() / "second-run";
        bundle.script("KV1Setup", "touch '" + second.string() + "'; echo 'STEP check'; exec sleep 30");
        SetupRun run;
        run.start(program(bundle), {});
        QTRY_COMPARE_WITH_TIMEOUT(run.step(), qint64(2), 10000);
        std::filesystem::remove(second);
        run.start(program(bundle), {});
        run.stop(std::chrono::milliseconds(5000));
        QVERIFY(!std::filesystem::exists(second));
        QCOMPARE(run.state(), SetupRun::State::Idle);
    }

    // The shell runs its trap once the current sleep is over, so the short sleeps let it answer
    // the request quickly.
    void stopTerminatesTheToolAndWaits()
    {
        TestBundle bundle;
        // The tool says "check" once its handler is in place, so the request cannot come too early.
        bundle.script("KV1Setup", "trap 'echo bye; exit 0' TERM; echo 'STEP check'; while :; do sleep 0.05; done");
        SetupRun run;
        RunLog log(run);
        run.start(program(bundle), {});
        QTRY_COMPARE_WITH_TIMEOUT(run.step(), qint64(2), 10000);
        // Read before stop(), because a finished run reports process 0.
        qint64 pid = run.processId();
        run.stop(std::chrono::seconds(10));
        QVERIFY(!alive(pid));
        QCOMPARE(run.state(), SetupRun::State::Idle);
        // Status 0 comes from the trap's own exit; a killed tool would have given 9.
        QCOMPARE(log.entries.last(), QStringLiteral("exited:0"));
    }

    // Python ignores SIGTERM, so only a kill can end it before its 60 seconds are up. The flush is
    // needed because output to a pipe is buffered and "check" would otherwise not arrive in time.
    void stopKillsAToolThatIgnoresTheRequest()
    {
        TestBundle bundle;
        bundle.script("KV1Setup",
            "exec python3 -c \"import signal,time; signal.signal(signal.SIGTERM, signal.SIG_IGN); "
            "print('STEP check', flush=True); time.sleep(60)\"");
        SetupRun run;
        RunLog log(run);
        run.start(program(bundle), {});
        QTRY_COMPARE_WITH_TIMEOUT(run.step(), qint64(2), 10000);
        qint64 pid = run.processId();
        QElapsedTimer clock;
        clock.start();
        run.stop(std::chrono::milliseconds(500));
        // The lower bound shows that the tool got its full half second, the upper one that its
        // long sleep was cut short.
        QVERIFY(clock.elapsed() >= 500 && clock.elapsed() < 5000);
        QVERIFY(!alive(pid));
        // For a tool ended by a signal the status is the signal's number, here 9 for SIGKILL.
        QCOMPARE(log.entries.last(), QStringLiteral("exited:9"));
    }

    void stopAfterAFinishedRunSendsNothing()
    {
        TestBundle bundle;
        bundle.script("KV1Setup", "echo DONE");
        SetupRun run;
        run.start(program(bundle), {});
        QTRY_COMPARE_WITH_TIMEOUT(run.state(), SetupRun::State::Idle, 20000);
        QElapsedTimer clock;
        clock.start();
        run.stop(std::chrono::seconds(10));
        // With no process left, stop() must return at once and not use up its ten seconds.
        QVERIFY(clock.elapsed() < 1000);
        QCOMPARE(run.processId(), qint64(0));
    }
};

KELVANE_APP_TEST_MAIN(SetupRunTest)
#include "setup_run_test.moc"
