#include "app/launcher.h"
#include "app_fixture.h"
#include "core/game/locations.h"
#include "recording_services.h"

#include <QProcess>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <thread>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

void installGame() { writeText(gameURL() / ".kv1-installed", "edition=US 1.53: exact\n"); }

// Starts with a space so that it can follow the full stop or the quoted line directly.
const QString logHint = QString::fromUtf8(" See the log: More \xE2\x86\x92 Open Logs.");

// Turns a writer stuck in opening a fifo into a failure rather than a hang: after a generous wait it opens
// the fifo for reading, which lets the writer go on, and remembers that it had to.
class FifoWatchdog {
public:
    explicit FifoWatchdog(std::filesystem::path fifo)
        : m_thread([this, fifo = std::move(fifo)] {
            // The wait gives the mutex up while it sleeps. Its condition is checked first, so a
            // finish that came before this thread got here is not missed.
            std::unique_lock lock(m_mutex);
            if (m_done.wait_for(lock, std::chrono::seconds(20), [this] { return m_finished; }))
                return;
            m_fired = true;
            // Without O_NONBLOCK this open would itself wait for a writer. With it, the reader
            // appears at once and a writer stuck in its own open goes on.
            int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            // The reader stays open until finish; closing it sooner would leave the writer with a
            // pipe nobody reads, and its next write would fail.
            m_done.wait(lock, [this] { return m_finished; });
            if (reader >= 0)
                ::close(reader);
        })
    {
    }
    // A failed check leaves the test early, and destroying a thread that is still joinable would
    // end the whole program.
    ~FifoWatchdog() { finish(); }
    // Whether the writer had to be let go.
    bool finish()
    {
        {
            // The flag is set under the lock, so the change cannot fall between the thread's check
            // and its sleep, where the wake-up would be lost.
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        // The destructor calls this again after a test has; the thread is joined by then and must
        // not be joined twice.
        if (m_thread.joinable())
            m_thread.join();
        // Read without the lock, which is sound because the thread that writes it has been joined.
        return m_fired;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    bool m_fired = false;
    // Declared last because members are built in this order: the thread uses the mutex, the
    // condition and both flags as soon as it starts.
    std::thread m_thread;
};

} // namespace

class PlayTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        removeGameData();
        // Set anew for each test, which also undoes the longer time that
        // installWaitsWhileTheGameRuns asks for.
        qputenv("KELVANE_STANDIN_SECONDS", "0.1");
    }

    void exitStatuses_data()
    {
        QTest::addColumn<QString>("script"); // empty: the stand-in engine
        QTest::addColumn<bool>("marker");
        // The text that describe gives for the error, where "absent" stands for no error at all.
        QTest::addColumn<QString>("error");
        QTest::newRow("0, normal end") << "" << true << "absent";
        // With code 0 the output is not searched, so even a crash line raises no error.
        QTest::newRow("0 with crash lines") << "echo '[Crash] ignored'" << true << "absent";
        QTest::newRow("4, no install") << "" << false
                                       << "The game stopped with an error (code 4): game install not found: "
                + QString::fromStdString(gameURL().string()) + logHint;
        // Of two [Mods] lines the last is quoted, and the spaces at its end are cut off.
        QTest::newRow("5, a mod") << "echo '[Mods] first'; echo '[Mods] Hats needs a newer engine  '; exit 5" << true
                                  << "The game stopped with an error (code 5): [Mods] Hats needs a newer engine"
                + logHint;
        // A [Mods] line is not taken as the reason for code 6, so the sentence ends right after
        // the code.
        QTest::newRow("6, no line") << "echo '[Mods] not this one'; exit 6" << true
                                    << "The game stopped with an error (code 6)." + logHint;
        // The shell sends the signal to itself. The code shown is the signal's own number, 11, not
        // the 139 (128 + 11) a shell would report.
        QTest::newRow("killed by a signal")
            << "echo '[Crash] Access violation'; kill -SEGV $$" << true
            << "The game stopped with an error (code 11): [Crash] Access violation" + logHint;
        // The line comes from standard error, so that is captured as well. The octal byte 377 is
        // not valid UTF-8 and is shown as the replacement character.
        QTest::newRow("other code")
            << "printf 'Unhandled exception. Bad \\377 byte\\n' >&2; exit 3" << true
            << QString::fromUtf8("The game stopped with an error (code 3): Unhandled exception. Bad \xEF\xBF\xBD byte")
                + logHint;
    }

    void exitStatuses()
    {
        QFETCH(QString, script);
        QFETCH(bool, marker);
        QFETCH(QString, error);
        RecordingServices services;
        TestBundle bundle;
        bundle.useStandIns();
        if (!script.isEmpty())
            bundle.script("Kelvane", script.toStdString());
        // The folder exists in the row without a marker too, so the marker alone makes the
        // difference.
        std::filesystem::create_directories(gameURL());
        if (marker)
            installGame();
        Launcher launcher(services, bundle.path());
        FieldLog log(&launcher);
        launcher.play();
        QVERIFY(launcher.playing());
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.playing(), 20000);
        QCOMPARE(describe(launcher.errorValue()), error);
        // One start and one end, with no flicker in between.
        QCOMPARE(log.of("playing"), (QStringList { "true", "false" }));
    }

    void standInRecordsTheModsInItsSave()
    {
        RecordingServices services;
        TestBundle bundle;
        bundle.useStandIns();
        installGame();
        std::filesystem::create_directories(gameURL() / "Mods" / "Hats" / "Maps");
        writeText(gameURL() / "Mods" / "Hats" / "Maps" / "Tower.unr", "map");
        std::filesystem::create_directories(gameURL() / "Maps");
        writeText(modsIniURL(), "[Mods]\nEnabled=Hats\n");
        Launcher launcher(services, bundle.path());
        // There was no loadMods before this, so play has to find the mods that are on by itself.
        launcher.play();
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.playing(), 20000);
        QVERIFY(!launcher.error());
        // The length is given because the zero bytes would end a plain C string. It adds up as 1 +
        // 6 for the counted "KV1SAV", 4 + 4 for two numbers, and 1 + 4 for the counted "Hats",
        // which makes 20.
        QCOMPARE(readText(gameURL() / "Save" / "save0.kv1sav").substr(0, 20),
            std::string("\x06KV1SAV\x05\0\0\0\x01\0\0\0\x04Hats", 20));
        QVERIFY(readText(launchLogURL()).find("Mod: Hats") != std::string::npos);
        QVERIFY(readText(logsURL() / "Kelvane.log").find("Mod: Hats") != std::string::npos);
        // The save now matches the mods that are on, so no notice.
        QVERIFY(launcher.modsNotice().isEmpty());
    }

    void argumentsWorkingFolderAndAFreshLog()
    {
        RecordingServices services;
        TestBundle bundle;
        // The read shows what the game gets on standard input. It must end at once with an empty
        // line; if it waited for input, the game would never finish and the test would time out.
        bundle.script("Kelvane",
            "for word in \"$@\"; do echo \"arg:$word\"; done; echo \"folder:$(pwd)\"; "
            "read line; echo \"input:$line\"");
        installGame();
        std::filesystem::create_directories(gameURL() / "Mods" / "Hats" / "Maps");
        writeText(gameURL() / "Mods" / "Hats" / "Maps" / "Tower.unr", "map");
        writeText(modsIniURL(), "[Mods]\nEnabled=Hats\n");
        // The log is compared as a whole below, so any of this text left over would fail the test.
        writeText(launchLogURL(), "an earlier run's much longer output\n");
        Launcher launcher(services, bundle.path());
        launcher.play();
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.playing(), 20000);
        std::string game = gameURL().string();
        QCOMPARE(readText(launchLogURL()),
            "arg:--root\narg:" + game + "\narg:--launched-by-launcher\nfolder:" + game + "\ninput:\n");

        launcher.setStartMapValue(QStringLiteral("Tower"));
        launcher.play();
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.playing(), 20000);
        // The map is added after the arguments of a plain start, and the first run's lines are
        // gone.
        QCOMPARE(readText(launchLogURL()),
            "arg:--root\narg:" + game + "\narg:--launched-by-launcher\narg:--map\narg:Tower\nfolder:" + game
                + "\ninput:\n");
        QCOMPARE(launcher.startMapsValue().size(), 1);
    }

    void missingModRefusesToStart()
    {
        RecordingServices services;
        TestBundle bundle;
        bundle.useStandIns();
        installGame();
        writeText(modsIniURL(), "[Mods]\nEnabled=Gone\n");
        writeText(launchLogURL(), "kept\n");
        Launcher launcher(services, bundle.path());
        launcher.play();
        // The refusal comes before the log is replaced, so the output of the earlier run can still
        // be read.
        QVERIFY(!launcher.playing());
        QCOMPARE(launcher.error(),
            std::optional<QString>(
                "The mod Gone is on, but its folder is gone. Turn off Gone or put its folder back into Mods."));
        QCOMPARE(readText(launchLogURL()), std::string("kept\n"));
        // The missing mod is in the list although nothing loaded it before, so the player has an
        // entry to turn off.
        QCOMPARE(launcher.mods().size(), size_t(1));
    }

    void logThatIsNotAFileOfItsOwn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a link to the user's notes") << "link";
        QTest::newRow("a hard link to the user's notes") << "hard link";
        QTest::newRow("a fifo") << "fifo";
    }

    // Whatever holds the log's name, a new log takes it: nothing is written through it, nothing waits on it.
    void logThatIsNotAFileOfItsOwn()
    {
        QFETCH(QString, kind);
        RecordingServices services;
        TestBundle bundle;
        bundle.useStandIns();
        installGame();
        std::filesystem::path notes = testHome() / "notes.txt";
        // If the log were written through either kind of link, this text would change.
        writeText(notes, "my notes\n");
        std::filesystem::create_directories(launchLogURL().parent_path());
        if (kind == "link")
            std::filesystem::create_symlink(notes, launchLogURL());
        else if (kind == "hard link")
            std::filesystem::create_hard_link(notes, launchLogURL());
        else
            QCOMPARE(::mkfifo(launchLogURL().c_str(), 0600), 0);
        // Must exist before play: opening a fifo for writing waits for a reader, and that would
        // block this very thread.
        FifoWatchdog watchdog(launchLogURL());
        Launcher launcher(services, bundle.path());
        launcher.play();
        QVERIFY2(!watchdog.finish(), "Play waited for a reader of the fifo");
        QVERIFY(launcher.playing());
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.playing(), 20000);
        QVERIFY(!launcher.error());
        QVERIFY(!launcher.warning());
        QCOMPARE(readText(notes), std::string("my notes\n"));
        // symlink_status looks at the name itself, so a link left in place fails here even though
        // it leads to a regular file. A hard link would pass, and is caught by the notes above.
        QVERIFY(std::filesystem::is_regular_file(std::filesystem::symlink_status(launchLogURL())));
        QVERIFY(readText(launchLogURL()).find("Played; goodbye") != std::string::npos);
        std::filesystem::remove(notes);
    }

    void logFolderThatCannotBeCreated()
    {
        RecordingServices services;
        TestBundle bundle;
        bundle.script("Kelvane", "echo '[Crash] lost'; exit 3");
        installGame();
        std::filesystem::remove_all(launchLogURL().parent_path());
        // A plain file under the folder's name makes creating the folder fail, while the game
        // itself can still run.
        writeText(launchLogURL().parent_path(), "a file where the log folder belongs");
        Launcher launcher(services, bundle.path());
        launcher.play();
        QVERIFY(launcher.playing());
        QCOMPARE(launcher.warning(), std::optional<QString>("The launch log could not be written: Not a directory."));
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.playing(), 20000);
        // The crash line went to the log that could not be written, so the error has the code but
        // no quoted line.
        QCOMPARE(launcher.error(), std::optional<QString>("The game stopped with an error (code 3)." + logHint));

        // Once the log can be written again, the warning goes with the next start.
        std::filesystem::remove(launchLogURL().parent_path());
        launcher.play();
        QVERIFY(!launcher.warning());
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.playing(), 20000);
        QCOMPARE(readText(launchLogURL()), std::string("[Crash] lost\n"));
    }

    void runtimeThatCannotStart()
    {
        RecordingServices services;
        TestBundle bundle;
        installGame();
        Launcher launcher(services, bundle.path());
        launcher.play();
        QVERIFY(!launcher.playing());
        QVERIFY(launcher.error() && !launcher.error()->isEmpty());
    }

    void installWaitsWhileTheGameRuns()
    {
        RecordingServices services;
        TestBundle bundle;
        bundle.useStandIns();
        installGame();
        // Long enough for the game to be still running when install is called.
        qputenv("KELVANE_STANDIN_SECONDS", "1");
        Launcher launcher(services, bundle.path());
        // Gives install something to work on, so that the running game is what holds it back.
        launcher.add({ QUrl::fromLocalFile("/games/a") });
        launcher.play();
        QVERIFY(launcher.playing());
        launcher.install();
        QVERIFY(!launcher.running());
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.playing(), 20000);
    }

    void quittingLeavesTheGameRunning()
    {
        RecordingServices services;
        TestBundle bundle;
        std::filesystem::path pidFile = testHome() / "game.pid";
        // exec puts sleep in the shell's place under the same process id, so the number in the
        // file is that of the game that goes on running.
        bundle.script("Kelvane", "echo $$ > '" + pidFile.string() + "'; exec sleep 30");
        installGame();
        {
            Launcher launcher(services, bundle.path());
            launcher.play();
            QVERIFY(launcher.playing());
            // The shell creates the file before echo fills it, so its existence alone does not
            // mean the number is there.
            QTRY_VERIFY(std::filesystem::exists(pidFile) && std::filesystem::file_size(pidFile) > 0);
            launcher.stopSetupOnQuit();
        }
        pid_t pid = std::stoi(readText(pidFile));
        // Leaves time for a signal sent while quitting to take effect before the game is looked
        // for.
        QTest::qWait(100);
        // Signal 0 delivers nothing; it asks whether the process still exists.
        QCOMPARE(::kill(pid, 0), 0);
        ::kill(pid, SIGKILL);
    }

    void openMakesTheFolderFirst()
    {
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        QUrl logs = QUrl::fromLocalFile(QString::fromStdString(logsURL().string()));
        launcher.open(logs);
        QVERIFY(std::filesystem::is_directory(logsURL()));
        QCOMPARE(services.opened, QList<QUrl> { logs });
        QVERIFY(!launcher.warning());
    }

    // Without an application for it the desktop opens nothing and says nothing; the player is told where
    // to go by hand in the report banner, while an earlier warning keeps its own report link.
    void openThatNoApplicationTakesSaysWhere()
    {
        RecordingServices services;
        services.opens = false;
        Launcher launcher(services, std::nullopt);
        launcher.handle("WARNING w Scratched.");
        launcher.handle("REPORT https://example.org/report");
        QUrl logs = QUrl::fromLocalFile(QString::fromStdString(logsURL().string()));
        launcher.open(logs);
        QCOMPARE(launcher.reportText(),
            "Could not open " + QString::fromStdString(logsURL().string()) + ": no application opens folders.");
        QCOMPARE(launcher.warning(), std::optional<QString>("Scratched."));
        QCOMPARE(launcher.report(), std::optional<QUrl>(QUrl("https://example.org/report")));
        // The second failure replaces the first in the report text, while the warning and its link
        // stay.
        launcher.openLink(QUrl("https://example.org/releases/2.0.0"));
        QCOMPARE(launcher.reportText(),
            std::optional<QString>(
                "Could not open https://example.org/releases/2.0.0: no application opens web links."));
        // Both were handed to the desktop first; the message follows from its refusal, not from a
        // check made beforehand.
        QCOMPARE(services.opened, (QList<QUrl> { logs, QUrl("https://example.org/releases/2.0.0") }));
        QVERIFY(!launcher.error());
    }
};

KELVANE_APP_TEST_MAIN(PlayTest)
#include "play_test.moc"
