/*
 * Takes the Launcher through a setup: choosing inputs, starting KV1Setup, reading its lines and
 * ending up with an installed game or an error. Some tests feed protocol lines straight to
 * handle(), others start a script as the tool and wait until running() turns false.
 * RecordingServices answers the dialogs, and the game folder is shared by the tests, so it is
 * emptied before each of them.
 */
#include "app/launcher.h"
#include "app_fixture.h"
#include "core/game/locations.h"
#include "recording_services.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <archive.h>
#include <archive_entry.h>
#include <fstream>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

// The path is not checked, so inputs such as "/games/a" need not exist.
QUrl fileUrl(const std::filesystem::path& path) { return QUrl::fromLocalFile(QString::fromStdString(path.string())); }

// A disc image of a folder, written with libarchive's ISO 9660 writer (Rock Ridge keeps the names).
void writeDiscImage(const std::filesystem::path& folder, const std::filesystem::path& image)
{
    // libarchive wants the format chosen before the file is opened, and each entry's header before
    // its data.
    archive* writer = archive_write_new();
    archive_write_set_format_iso9660(writer);
    archive_write_open_filename(writer, image.c_str());
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        archive_entry* entry = archive_entry_new();
        // Names are relative to the folder's parent, so the folder itself is part of them: for
        // ".../CD" a file is stored as "CD/Game/...".
        archive_entry_set_pathname(entry, std::filesystem::relative(item.path(), folder.parent_path()).c_str());
        // Stays empty for a directory, so the data call below then writes nothing.
        std::string contents;
        if (item.is_directory()) {
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
        } else {
            std::ifstream in(item.path(), std::ios::binary);
            contents.assign(std::istreambuf_iterator<char>(in), {});
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            // The size belongs to the header and has to be set before it is written; libarchive
            // takes no more data for an entry than it announces.
            archive_entry_set_size(entry, static_cast<la_int64_t>(contents.size()));
        }
        archive_write_header(writer, entry);
        archive_write_data(writer, contents.data(), contents.size());
        // The entry belongs to this loop and is released once its header and data are written.
        archive_entry_free(entry);
    }
    // Closing completes the image on disk, so it must come before anything reads the file.
    archive_write_close(writer);
    archive_write_free(writer);
}

} // namespace

class SetupTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so an earlier installation
    // cannot make a later launcher start as installed.
    void init() { removeGameData(); }

    // Three launchers are created over a game folder with no marker, with a marker file and with a
    // directory in the marker's place. The state must be right straight after construction,
    // without any run.
    void creationReadsOnlyTheMarker()
    {
        RecordingServices services;
        TestBundle bundle;
        {
            Launcher fresh(services, bundle.path());
            QCOMPARE(fresh.installed(), false);
            QVERIFY(!fresh.edition());
            // Step -1 means that no run has begun; the first step of a run is 0.
            QCOMPARE(fresh.step(), -1);
            QCOMPARE(fresh.progress(), 0.0);
            QVERIFY(fresh.inputs().isEmpty() && fresh.modsValue().isEmpty() && fresh.startMapsValue().isEmpty());
            QVERIFY(!fresh.error() && !fresh.warning() && !fresh.report() && !fresh.startMap());
            QVERIFY(!fresh.running() && !fresh.playing() && !fresh.updating());
            QVERIFY(fresh.newerValue().isNull());
        }
        TemporaryFolder scratch;
        // The edition stands on the second line, so the reader has to search for "edition=" and
        // not take the first line.
        scratch.write("marker", "first line\nedition=UK 1.1: supported\n");
        std::filesystem::create_directories(gameURL());
        std::filesystem::copy_file(scratch / "marker", gameURL() / ".kv1-installed");
        Launcher second(services, bundle.path());
        QCOMPARE(second.installed(), true);
        QCOMPARE(second.edition(), std::optional<QString>("UK 1.1: supported"));
        std::filesystem::remove(gameURL() / ".kv1-installed");
        // A directory with the marker's name cannot be read as text. The game still counts as
        // installed, because existence decides that, but there is no edition.
        std::filesystem::create_directories(gameURL() / ".kv1-installed");
        Launcher third(services, bundle.path());
        QCOMPARE(third.installed(), true);
        QVERIFY(!third.edition());
    }

    // Adding merges new items into the list and puts the error and step of an earlier run back to
    // nothing.
    void addMergesAndResets()
    {
        RecordingServices services;
        TestBundle bundle;
        Launcher launcher(services, bundle.path());
        launcher.handle("STEP check");
        launcher.handle("ERROR word Something failed.");
        QUrl a = fileUrl("/games/a"), b = fileUrl("/games/b"), c = fileUrl("/games/c.zip");
        launcher.add({ b });
        // b is already in the list and keeps its place, while a and c are appended in order, which
        // gives b, a, c.
        launcher.add({ a, b, c });
        QCOMPARE(launcher.inputs(), (QList<QUrl> { b, a, c }));
        QVERIFY(!launcher.error());
        QCOMPARE(launcher.step(), -1);
        launcher.handle("ERROR word Again.");
        // Even an empty addition clears the error.
        launcher.add({});
        QVERIFY(!launcher.error());

        // One answer is queued for two calls. The second finds the queue empty and gets an empty
        // list, so the count goes from 3 to 4 and stays there.
        services.choices.push_back({ fileUrl("/games/d") });
        launcher.choose();
        launcher.choose(); // cancelled
        QCOMPARE(launcher.inputs().size(), 4);
        QCOMPARE(services.panelMessages.first(),
            QStringLiteral("The installed game folder, the game CD or its image (.iso, .bin/.cue, .mdf), its "
                           "installer, or a .zip of the game"));
        // The game may be a folder as well as a file.
        QVERIFY(services.choosables.front() == Choosable::FilesAndFolders);
        launcher.clearInputs();
        QVERIFY(launcher.inputs().isEmpty());
    }

    // The rows act on one launcher in sequence, so a row may depend on those before it. "STEP
    // bogus" still shows 2 because the line above it set 2, and the last row checks the step that
    // DONE leaves behind.
    void handleFollowsTheProtocol()
    {
        RecordingServices services;
        TestBundle bundle;
        Launcher launcher(services, bundle.path());
        // Gives DONE something to clear, which the check after the loop looks for.
        launcher.add({ fileUrl("/games/a") });
        struct Case {
            const char* line;
            const char* field;
            QString value;
        };
        // Progress is divided by 100 without an upper limit, so 150 gives 1.5, and text that is no
        // number gives 0. An unusable link replaces an earlier good one with nothing. After an
        // ERROR the edition announced before is gone again, and "DONE\r" is not taken for DONE.
        const Case cases[] = {
            { "STEP copy", "step", "3" },
            { "PROGRESS 42.5", "progress", "0.425" },
            { "STEP check", "step", "2" },
            { "STEP bogus", "step", "2" },
            { "PROGRESS 150", "progress", "1.5" },
            { "PROGRESS lots", "progress", "0" },
            { "WARNING disc The disc is scratched.", "warning", "The disc is scratched." },
            { "REPORT http://example.org/", "report", "absent" },
            { "REPORT https://example.org/report", "report", "https://example.org/report" },
            { "REPORT https://exa mple.org/", "report", "absent" },
            { "EDITION found US 1.53: exact", "edition", "US 1.53: exact" },
            { "ERROR word", "error", "" },
            { "ERROR word No game here.", "error", "No game here." },
            { "ERROR word No marker, no edition.", "edition", "absent" },
            { "DONE\r", "installed", "false" },
            { "DONE", "installed", "true" },
            { "DONE", "step", "4" },
        };
        for (const Case& item : cases) {
            launcher.handle(item.line);
            // Fields are read by name as Qt properties and turned into text, so one table can
            // cover numbers, flags and links.
            QCOMPARE(describe(launcher.property(item.field)), item.value);
        }
        QVERIFY(launcher.inputs().isEmpty());
    }

    void wholeRunFieldByField()
    {
        RecordingServices services;
        TestBundle bundle;
        bundle.useStandIns();
        TemporaryFolder copies;
        // The edition given here is the one that must come back in the launcher's field and in the
        // marker file.
        auto sample = makeSampleGame(copies / "Sample Game", "US 1.53: exact");
        Launcher launcher(services, bundle.path());
        launcher.add({ fileUrl(sample) });
        // Attached after add(), so the only change of "inputs" it sees is the emptying at the end.
        FieldLog log(&launcher);
        launcher.install();
        QVERIFY(launcher.running());
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.running(), 20000);

        // A plain folder goes from step 0 to 2; step 1 appears only for images and archives, as
        // the next test shows.
        QCOMPARE(log.of("step"), (QStringList { "0", "2", "3", "4" }));
        QCOMPARE(log.of("running"), (QStringList { "true", "false" }));
        QCOMPARE(log.of("edition"), QStringList { "US 1.53: exact" });
        QCOMPARE(log.of("installed"), QStringList { "true" });
        QCOMPARE(log.of("inputs"), QStringList { "[]" });
        QCOMPARE(log.of("progress").last(), QStringLiteral("1"));
        QVERIFY(log.of("error").isEmpty());
        // DONE comes before the end of the process.
        QVERIFY(log.entries.indexOf("installed=true") < log.entries.indexOf("running=false"));
        QVERIFY(!launcher.error());
        QCOMPARE(readText(gameURL() / ".kv1-installed"), std::string("edition=US 1.53: exact\n"));
        QVERIFY(std::filesystem::exists(gameURL() / "Maps" / "Harbour.unr"));
        // The marker of a finished installation is there and that of one in progress is gone, so
        // the game folder is not left half done.
        QVERIFY(!std::filesystem::exists(gameURL() / ".kv1-installing"));
    }

    void discImagesAndZipsAreUnpacked_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("iso") << "iso";
        QTest::newRow("zip") << "zip";
    }

    // Both rows pack the same sample game, one folder below the top, and expect the same result
    // whatever the container.
    void discImagesAndZipsAreUnpacked()
    {
        QFETCH(QString, kind);
        RecordingServices services;
        TestBundle bundle;
        bundle.useStandIns();
        TemporaryFolder copies;
        auto sample = makeSampleGame(copies / "CD" / "Game", "UK 1.1: supported");
        std::filesystem::path image = copies / ("game." + kind.toStdString());
        if (kind == "iso") {
            // The image holds "CD/Game/..." while the zip holds "Game/...", so the game has to be
            // found at different depths.
            writeDiscImage(copies / "CD", image);
        } else {
            QProcess zip;
            // zip stores names relative to its working directory, so this keeps the temporary path
            // out of the archive.
            zip.setWorkingDirectory(QString::fromStdString((copies / "CD").string()));
            zip.start("zip", { "-qr", QString::fromStdString(image.string()), "Game" });
            QVERIFY(zip.waitForFinished(-1) && zip.exitCode() == 0);
        }
        Launcher launcher(services, bundle.path());
        launcher.add({ fileUrl(image) });
        FieldLog log(&launcher);
        launcher.install();
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.running(), 20000);
        // Unlike the folder run, this one passes through step 1.
        QCOMPARE(log.of("step"), (QStringList { "0", "1", "2", "3", "4" }));
        QCOMPARE(launcher.edition(), std::optional<QString>("UK 1.1: supported"));
        QVERIFY(std::filesystem::exists(gameURL() / "System" / "Default.ini"));
        QVERIFY(!launcher.error());
    }

    // When no game is found the choice stays in the list and the step stays at 0, so the user can
    // correct the choice and try again.
    void failedRunKeepsTheInputs()
    {
        RecordingServices services;
        TestBundle bundle;
        bundle.useStandIns();
        TemporaryFolder empty;
        empty.write("notes.txt", "not a game");
        Launcher launcher(services, bundle.path());
        launcher.add({ fileUrl(empty.path()) });
        launcher.install();
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.running(), 20000);
        QCOMPARE(launcher.error(), std::optional<QString>("No copy of the game was found in what you chose."));
        QCOMPARE(launcher.inputs().size(), 1);
        QCOMPARE(launcher.installed(), false);
        QCOMPARE(launcher.step(), 0);
    }

    // Each row is a shell script with the error and installed state it must leave. DONE decides
    // whether the game is installed, and the exit status decides whether a general error is
    // needed.
    void toolOutcomes_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("installed");
        // The two outcomes are independent: DONE has already set installed when the bad status
        // arrives, so both remain.
        QTest::newRow("exit 2 after DONE") << "echo DONE; exit 2"
                                           << "The setup stopped unexpectedly (code 2)." << true;
        // An error the tool gave itself is kept; the general message with the code does not
        // replace it.
        QTest::newRow("own error stays") << "echo 'ERROR x Disc unreadable.'; exit 3"
                                         << "Disc unreadable." << false;
        // A clean exit alone neither installs the game nor counts as an error.
        QTest::newRow("exit 0 without DONE") << "echo 'STEP find'"
                                             << "absent" << false;
        // The carriage return stays part of the line, so it does not equal DONE.
        QTest::newRow("DONE with CR LF") << "printf 'DONE\\r\\n'"
                                         << "absent" << false;
        QTest::newRow("standard error counts") << "echo DONE >&2"
                                               << "absent" << true;
        // Text that is not ended by a line feed is not handled, not even when the process ends.
        QTest::newRow("last line without line feed") << "printf 'STEP find\\nDONE'"
                                                     << "absent" << false;
        // The shell kills itself, and the code in the message is the signal's number, 9.
        QTest::newRow("killed by a signal") << "echo 'STEP find'; kill -KILL $$"
                                            << "The setup stopped unexpectedly (code 9)." << false;
        // Octal 377 is the byte 0xFF, which is never valid UTF-8. It becomes the replacement
        // character U+FFFD, written in the expected text as EF BF BD, and the rest of the line
        // survives.
        QTest::newRow("invalid UTF-8") << "printf 'ERROR x Bad \\377 byte\\n'; exit 1"
                                       << QString::fromUtf8("Bad \xEF\xBF\xBD byte") << false;
        // 1048576 letters arrive before the first line feed. The long line must be passed over
        // without an error, and the DONE after it must still be recognised.
        QTest::newRow("a line of a megabyte") << "head -c 1048576 /dev/zero | tr '\\0' a; echo; echo DONE"
                                              << "absent" << true;
    }

    void toolOutcomes()
    {
        QFETCH(QString, script);
        QFETCH(QString, error);
        QFETCH(bool, installed);
        RecordingServices services;
        TestBundle bundle;
        bundle.script("KV1Setup", script.toStdString());
        Launcher launcher(services, bundle.path());
        // install() does nothing without an input. The script never looks at its arguments, so the
        // path can be made up.
        launcher.add({ fileUrl("/games/a") });
        launcher.install();
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.running(), 20000);
        // An error that is not set is described as "absent", which keeps it apart from an empty
        // message.
        QCOMPARE(describe(launcher.errorValue()), error);
        QCOMPARE(launcher.installed(), installed);
    }

    // A failed start must give an error of its own, different from the one for a bad exit code,
    // and must keep the inputs for another try.
    void toolThatCannotStart()
    {
        RecordingServices services;
        TestBundle bundle; // no KV1Setup at all
        Launcher launcher(services, bundle.path());
        launcher.add({ fileUrl("/games/a") });
        launcher.install();
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.running(), 20000);
        QVERIFY(launcher.error());
        QVERIFY(!launcher.error()->isEmpty());
        QVERIFY(!launcher.error()->startsWith("The setup stopped unexpectedly"));
        QCOMPARE(launcher.inputs().size(), 1);
    }

    // A flood of output must not starve the event loop. The timer is due every 5 ms but fires only
    // when control returns to the loop, so its ticks show that the lines are handled in portions.
    void millionLinesKeepTheLoopResponsive()
    {
        RecordingServices services;
        TestBundle bundle;
        bundle.script("KV1Setup", "yes 'PROGRESS 50' | head -n 1000000; echo 'PROGRESS 75'; echo DONE");
        Launcher launcher(services, bundle.path());
        launcher.add({ fileUrl("/games/a") });
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(5);
        launcher.install();
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.running(), 60000);
        // The last of the 1000001 progress lines says 75, so 0.75 shows that the output was read
        // to its end.
        QCOMPARE(launcher.progress(), 0.75);
        QVERIFY(launcher.installed());
        QVERIFY2(ticks > 2, "the event loop was blocked while the lines came in");
    }

    void installRefusesWhileBusyOrTranslocated()
    {
        RecordingServices services;
        TestBundle bundle;
        bundle.script("KV1Setup", "echo DONE");
        Launcher launcher(services, bundle.path());
        // With an empty list the call returns without starting the tool.
        launcher.install(); // nothing chosen
        QVERIFY(!launcher.running());

        TemporaryFolder translocation;
        // macOS runs a quarantined application from a path with an "AppTranslocation" folder in
        // it. The copy is the same bundle, so the location is what makes the difference.
        std::filesystem::path moved = translocation / "AppTranslocation" / "X" / "d" / "Kelvane Launcher.app";
        std::filesystem::create_directories(moved.parent_path());
        std::filesystem::copy(bundle.path(), moved, std::filesystem::copy_options::recursive);
        Launcher translocated(services, moved);
        // An input is present, so the refusal below cannot come from an empty list.
        translocated.add({ fileUrl("/games/a") });
        translocated.install();
        QVERIFY(!translocated.running());
        QCOMPARE(translocated.error(),
            std::optional<QString>(
                "Move Kelvane Launcher to the Applications folder, open it from there and try again."));
    }
};

KELVANE_APP_TEST_MAIN(SetupTest)
#include "setup_test.moc"
