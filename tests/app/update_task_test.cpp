/*
 * Drives UpdateTask directly, without a Launcher around it, against an HTTP server whose routes
 * decide how a transfer goes. init() puts a package and a signature that does not fit it back
 * before each test, so a test that needs other answers replaces the route before it calls start().
 * A TaskLog is attached before start() as well, because it sees only what is emitted after it
 * connects. The tests then compare the log's order of states and look into the temporary folder
 * for a package left behind.
 */
#include "app/http_transport.h"
#include "app/update_task.h"
#include "app_fixture.h"
#include "http_server.h"
#include "recording_services.h"

#include <QProcess>
#include <QTcpServer>
#include <cerrno>
#include <csignal>
#include <memory>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

// How an update ends once its package has arrived whole: the signature served by init() was not
// made with the test's key.
const QString notSigned = QStringLiteral("The download is not signed by Kelvane, so it was not installed.");

// Every state the task passes and how it finished, in order.
struct TaskLog {
    // State names as the enum spells them, then "finished:" with the failure text, or
    // "finished:cancelled" when the task gave no failure.
    QStringList entries;

    // The lambdas hold this and have no context object, so the connections last as long as the
    // task: the log must stay where it is and still exist whenever the task emits.
    explicit TaskLog(UpdateTask& task)
    {
        QObject::connect(&task, &UpdateTask::stateChanged, [this](UpdateTask::State state) {
            entries << QString::fromLatin1(QMetaEnum::fromType<UpdateTask::State>().valueToKey(int(state)));
        });
        QObject::connect(&task, &UpdateTask::finished, [this](const std::optional<QString>& failure) {
            entries << "finished:" + failure.value_or(QStringLiteral("cancelled"));
        });
    }
};

} // namespace

// The update on its own, against a real HTTP server on 127.0.0.1. The whole way to a relaunch is the
// launcher's update test; here a package that fails its check ends each update.
class UpdateTaskTest : public QObject {
    Q_OBJECT

    HttpServer m_server;
    // The public key as 32 raw bytes, the form UpdateTask takes.
    std::string m_key;
    // Shared by the tests, which works because no update here gets past verification and so none
    // replaces it.
    TestBundle m_bundle;

    // Newer than the 1.0.0 the tasks are told they are. Both addresses are routes of m_server, so
    // replacing a route changes what the same release delivers.
    Release release() const
    {
        return { "2.0.0", "https://example.org/releases/2.0.0", m_server.url("/Launcher.zip").toString().toStdString(),
            m_server.url("/Launcher.zip.sig").toString().toStdString(), {} };
    }

    // Iterating throws if the folder is missing, so testHome() / "tmp" must exist. Other temporary
    // files there do not count, only those with the update's prefix.
    std::vector<std::filesystem::path> downloads() const
    {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(testHome() / "tmp")) {
            if (entry.path().filename().string().starts_with("kelvane-update-"))
                found.push_back(entry.path());
        }
        return found;
    }

private slots:
    void initTestCase()
    {
        // Nothing in these tests signs, so the secret half may go with this folder; only the
        // printed public key is kept.
        TemporaryFolder keys;
        QProcess tool;
        tool.start(QStringLiteral(KELVANE_RELEASE_PATH), { "keygen", QString::fromStdString((keys / "key").string()) });
        // -1 waits without a limit. The exit code means something only after the tool has started
        // and finished, hence the order of the two conditions.
        QVERIFY(tool.waitForFinished(-1) && tool.exitCode() == 0);
        // The key as the bundle's Info.plist gives it to the launcher: its bytes, not their base64.
        m_key = QByteArray::fromBase64(tool.readAllStandardOutput().trimmed()).toStdString();
        QCOMPARE(m_key.size(), size_t(32));
    }

    void init()
    {
        m_server.serve(
            "/Launcher.zip", HttpServer::Route { 200, QByteArray(256 * 1024, 'z'), HttpServer::Behaviour::Trickle });
        m_server.serve("/Launcher.zip.sig", 200, QByteArray(88, 'A'));
    }

    void checkAnnouncesANewerRelease()
    {
        // The release has no assets: announcing it takes only a version above 1.0.0, and whether
        // it can be installed is a separate question, answered by verifiable().
        m_server.serve("/feed", 200,
            "[{\"tag_name\":\"v2.0.0\",\"html_url\":\"https://example.org/releases/2.0.0\",\"assets\":[]}]");
        qputenv("KELVANE_RELEASES_URL", m_server.url("/feed").toEncoded());
        RecordingServices services;
        UpdateTask task(services, m_bundle.path(), "1.0.0", m_key);
        std::optional<Release> found;
        connect(&task, &UpdateTask::found, this, [&](const Release& newer) { found = newer; });
        task.check(true);
        QTRY_VERIFY_WITH_TIMEOUT(found, 10000);
        QCOMPARE(found->version, std::string("2.0.0"));
        // A release that was found is handed over by the signal alone, without an alert.
        QVERIFY(services.alerts.isEmpty());
        qunsetenv("KELVANE_RELEASES_URL");
    }

    void anUpdatePassesEachStateInTurn()
    {
        RecordingServices services;
        UpdateTask task(services, m_bundle.path(), "1.0.0", m_key);
        TaskLog log(task);
        task.start(release());
        // Read before the event loop runs again, so start() itself must have left Idle. That also
        // keeps the wait for Idle below from succeeding too early.
        QCOMPARE(task.state(), UpdateTask::State::FetchingSignature);
        QVERIFY(task.transferring());
        QTRY_COMPARE_WITH_TIMEOUT(task.state(), UpdateTask::State::Idle, 20000);
        // The signature comes before the package, and Installing is never reached. Idle is
        // reported ahead of finished, so a receiver of finished already finds the task free.
        QCOMPARE(log.entries,
            (QStringList { "FetchingSignature", "Downloading", "Verifying", "Idle", "finished:" + notSigned }));
        QCOMPARE(services.quitRequests, 0);
        QVERIFY(!task.transferring());
        QVERIFY(downloads().empty());
    }

    void abortStopsTheDownloadWithoutAFailure()
    {
        // 8 << 20 is 8 MiB, enough for the transfer to be still under way when abort() is called.
        m_server.serve(
            "/Launcher.zip", HttpServer::Route { 200, QByteArray(8 << 20, 'x'), HttpServer::Behaviour::Trickle });
        RecordingServices services;
        UpdateTask task(services, m_bundle.path(), "1.0.0", m_key);
        TaskLog log(task);
        task.abort(); // nothing to stop yet
        QVERIFY(log.entries.isEmpty());
        task.start(release());
        // Bytes have arrived, so abort() meets a package that is partly there and has something to
        // remove.
        QTRY_VERIFY_WITH_TIMEOUT(task.received() > 0, 10000);
        task.abort();
        QTRY_COMPARE(task.state(), UpdateTask::State::Idle);
        QCOMPARE(log.entries, (QStringList { "FetchingSignature", "Downloading", "Idle", "finished:cancelled" }));
        // Zero received of a total of -1 is how the task says that no transfer is running.
        QCOMPARE(task.received(), 0);
        QCOMPARE(task.total(), -1);
        QVERIFY(downloads().empty());
    }

    // The transfers run in the fetch helper; one that dies midway fails the update like a cut-off transfer.
    void aHelperThatDiesFailsTheUpdate()
    {
        m_server.serve(
            "/Launcher.zip", HttpServer::Route { 200, QByteArray(8 << 20, 'x'), HttpServer::Behaviour::Trickle });
        RecordingServices services;
        UpdateTask task(services, m_bundle.path(), "1.0.0", m_key);
        TaskLog log(task);
        task.start(release());
        QTRY_VERIFY_WITH_TIMEOUT(task.received() > 0, 10000);
        // The package's helper is the newest; the signature's may still be on its way out.
        task.findChildren<QProcess*>().last()->kill();
        QTRY_COMPARE(task.state(), UpdateTask::State::Idle);
        // Unlike after abort(), finished carries a failure here: the task tells a helper that
        // ended by itself from one it stopped.
        QCOMPARE(log.entries,
            (QStringList { "FetchingSignature", "Downloading", "Idle",
                "finished:Download failed: the transfer stopped unexpectedly" }));
        QVERIFY(downloads().empty());
    }

    // The helper's reasons are Qt Network's texts, in the language the window speaks around them.
    void theHelpersReasonsSpeakTheWindowsLanguage_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("reason");
        QTest::newRow("english") << QByteArray() << "Connection refused";
        QTest::newRow("russian") << QByteArray("ru") << "Отказано в соединении";
        QTest::newRow("german") << QByteArray("de") << "Verbindung verweigert";
    }

    void theHelpersReasonsSpeakTheWindowsLanguage()
    {
        QFETCH(QByteArray, language);
        QFETCH(QString, reason);
        // Listening once makes the system pick a free port; after close() nobody answers there, so
        // a connection to it is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        QUrl location(QStringLiteral("http://127.0.0.1:%1/feed").arg(closed.serverPort()));
        closed.close();
        // Set before read(), since a child process gets its environment when it starts.
        qputenv("KELVANE_WINDOW_LANGUAGE", language);
        HttpTransport transport;
        // The outer optional says whether the callback ran, the inner one whether it brought a
        // failure. A success would thus not look like an answer still to come.
        std::optional<std::optional<QString>> answered;
        transport.read(
            location, [&answered](const QByteArray&, std::optional<QString> failure) { answered = failure; });
        QTRY_VERIFY_WITH_TIMEOUT(answered.has_value(), 10000);
        qunsetenv("KELVANE_WINDOW_LANGUAGE");
        QCOMPARE(*answered, std::optional("Download failed: " + reason));
    }

    // A launcher that goes away mid-transfer leaves no helper running behind it, and no part of the package.
    void aTaskThatGoesAwayStopsItsHelper()
    {
        m_server.serve(
            "/Launcher.zip", HttpServer::Route { 200, QByteArray(8 << 20, 'x'), HttpServer::Behaviour::Trickle });
        RecordingServices services;
        auto task = std::make_unique<UpdateTask>(services, m_bundle.path(), "1.0.0", m_key);
        task->start(release());
        QTRY_VERIFY_WITH_TIMEOUT(task->received() > 0, 10000);
        // The process id has to be taken now, because reset() destroys the QProcess objects along
        // with the task.
        qint64 helper = task->findChildren<QProcess*>().last()->processId();
        QVERIFY(helper > 0);
        task.reset();
        // Signal 0 sends nothing and only asks whether the process exists. ESRCH also rules out a
        // zombie, so the destructor must have waited for the helper and not just killed it.
        QCOMPARE(::kill(static_cast<pid_t>(helper), 0), -1);
        QCOMPARE(errno, ESRCH);
        QVERIFY(downloads().empty());
    }

    // A second update started while one runs would race the first to the same bundle.
    void aStartWhileAnUpdateRunsIsRefused()
    {
        RecordingServices services;
        UpdateTask task(services, m_bundle.path(), "1.0.0", m_key);
        TaskLog log(task);
        // The server counts across tests, so only the difference to this number tells what this
        // test caused.
        int signatures = m_server.requests("/Launcher.zip.sig");
        task.start(release());
        QTRY_COMPARE_WITH_TIMEOUT(task.state(), UpdateTask::State::Downloading, 10000);
        task.start(release());
        QTRY_COMPARE_WITH_TIMEOUT(task.state(), UpdateTask::State::Idle, 20000);
        // Time for a second update that was queued instead of refused to show itself; it would ask
        // for the signature again and make the count signatures + 2.
        QTest::qWait(300);
        QCOMPARE(m_server.requests("/Launcher.zip.sig"), signatures + 1);
        QCOMPARE(log.entries.filter("finished:").size(), 1);
    }

    void refusals()
    {
        RecordingServices services;
        // Without a bundle start() still passes through FetchingSignature, but it has failed and
        // returned to Idle before it returns, so the log is complete with no wait.
        UpdateTask outside(services, std::nullopt, "1.0.0", m_key);
        TaskLog log(outside);
        outside.start(release());
        QCOMPARE(log.entries,
            (QStringList { "FetchingSignature", "Idle",
                "finished:Could not update: this Launcher is not running from its application bundle." }));

        UpdateTask keyless(services, m_bundle.path(), "1.0.0", std::nullopt);
        // A release is verifiable when key, signature address and package address are all there.
        // The bundle plays no part: the task without one says yes.
        QVERIFY(outside.verifiable(release()));
        QVERIFY(!keyless.verifiable(release()));
        Release unsigned_ = release();
        unsigned_.sig.reset();
        Release packageless = release();
        packageless.zip.reset();
        QVERIFY(!outside.verifiable(unsigned_) && !outside.verifiable(packageless));
        keyless.start(release());
        QCOMPARE(keyless.state(), UpdateTask::State::Idle);
    }
};

KELVANE_APP_TEST_MAIN(UpdateTaskTest)
#include "update_task_test.moc"
