/*
 * Takes a Launcher from the release feed to a replaced and relaunched bundle, and through the ways
 * this can fail. initTestCase() builds, seals, packs and signs one 2.0.0 release with the release
 * tool; its bytes are served by m_server, and init() restores those routes before each test. A
 * typical test changes the routes it needs, makes a Launcher on a bundle of version 1.0.0, checks
 * for an update, waits for newer() and only then calls updateLauncher(). Outcomes are read from
 * the launcher, the recorded service calls, the server's request counts and the file system.
 */
#include "app/launcher.h"
#include "app_fixture.h"
#include "core/game/locations.h"
#include "http_server.h"
#include "recording_services.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <csignal>
#include <fstream>
#include <sys/resource.h>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

QByteArray readBytes(const std::filesystem::path& file) { return QByteArray::fromStdString(readText(file)); }

// Runs the release tool to its end and returns what it printed, without the line break. A failure
// only logs a warning, so the caller has to check the result, as initTestCase() does with the
// key's length and the two files.
QString release(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(KELVANE_RELEASE_PATH), arguments);
    tool.waitForFinished(-1);
    if (tool.exitCode() != 0)
        qWarning() << "kelvane-release" << arguments << tool.readAllStandardError();
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// Names the version the test bundles are made with; the two have to change together.
const QString upToDate = QStringLiteral("Kelvane Launcher 1.0.0 is up to date.");
const QString couldNotCheck = QStringLiteral("Could not check for updates.");

} // namespace

class UpdateTest : public QObject {
    Q_OBJECT

    TemporaryFolder m_release;
    // In base64, as keygen prints it and as TestBundle takes it.
    QString m_publicKey;
    QByteArray m_package;
    QByteArray m_signature;
    HttpServer m_server;
    // Written by the new version's script when it runs, so its existence is the proof of a
    // relaunch.
    std::filesystem::path m_relaunched;

    // Puts a draft v9.0.0 ahead of the real entry: a launcher that did not skip drafts would offer
    // 9.0.0, and the rows that expect 2.0.0 or nothing would fail. The asset names follow the tag
    // but the addresses do not, so feed("2.0.1") announces 2.0.1 and still delivers the 2.0.0
    // package.
    QByteArray feed(const QString& tag, bool withSignature = true) const
    {
        QJsonArray assets { QJsonObject { { "name", "Launcher-" + tag + ".zip" },
            { "browser_download_url", m_server.url("/Launcher.zip").toString() } } };
        if (withSignature)
            assets.append(QJsonObject { { "name", "Launcher-" + tag + ".zip.sig" },
                { "browser_download_url", m_server.url("/Launcher.zip.sig").toString() } });
        QJsonArray releases { QJsonObject { { "draft", true }, { "tag_name", "v9.0.0" },
                                  { "html_url", "https://example.org/draft" } },
            QJsonObject { { "tag_name", "v" + tag }, { "html_url", "https://example.org/releases/" + tag },
                { "assets", assets } } };
        return QJsonDocument(releases).toJson();
    }

    // The signature belongs to exactly these package bytes, so a test that replaces one of the two
    // routes makes verification fail.
    void serveGoodRelease()
    {
        m_server.serve("/feed", 200, feed("2.0.0"));
        m_server.serve("/Launcher.zip", 200, m_package);
        m_server.serve("/Launcher.zip.sig", 200, m_signature);
    }

    // Collects what an update left in the temporary folder, under either of its two prefixes.
    // Tests expect nothing there after a success, a failure or a cancel.
    std::vector<std::filesystem::path> workFolders() const
    {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(testHome() / "tmp")) {
            std::string name = entry.path().filename().string();
            if (name.starts_with("kelvane-launcher-") || name.starts_with("kelvane-update-"))
                found.push_back(entry.path());
        }
        return found;
    }

private slots:
    void initTestCase()
    {
        m_publicKey = release({ "keygen", QString::fromStdString((m_release / "secret.key").string()) });
        // 32 key bytes make 44 base64 characters, the last one padding. A tool that failed and
        // printed nothing is caught here too.
        QCOMPARE(m_publicKey.size(), 44);
        // The new version's executable only says that it was started, and from where.
        m_relaunched = testHome() / "relaunched";
        m_release.write("Kelvane Launcher.app/Contents/Info.plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            "<key>CFBundleIdentifier</key><string>org.kelvane.launcher</string>"
            "<key>CFBundleExecutable</key><string>Launcher</string>"
            "<key>KelvaneVersion</key><string>2.0.0</string></dict></plist>\n");
        std::filesystem::path executable = m_release.write("Kelvane Launcher.app/Contents/Linux/Launcher",
            "#!/bin/sh\necho \"$0\" > '" + m_relaunched.string() + "'\n");
        // Needed before the bundle is packed, because the relaunch in updateEndToEnd() executes
        // this script.
        std::filesystem::permissions(executable, std::filesystem::perms::owner_all);
        QString bundle = QString::fromStdString((m_release / "Kelvane Launcher.app").string());
        QString zip = QString::fromStdString((m_release / "Launcher-2.0.0.zip").string());
        // The order matters: the seal is part of the bundle and must be there when it is packed,
        // and the signature covers the finished zip. Signing writes it next to the zip, with
        // ".sig" added to the name.
        release({ "seal", bundle });
        release({ "package", bundle, zip });
        release({ "sign", zip, QString::fromStdString((m_release / "secret.key").string()) });
        m_package = readBytes(m_release / "Launcher-2.0.0.zip");
        m_signature = readBytes(m_release / "Launcher-2.0.0.zip.sig");
        QVERIFY(!m_package.isEmpty() && !m_signature.isEmpty());
        // Stays set for the whole run, so a test that points it elsewhere has to put it back.
        qputenv("KELVANE_RELEASES_URL", m_server.url("/feed").toEncoded());
    }

    void init()
    {
        // Qt Test calls init() before each data row as well. A file left by an earlier relaunch
        // would make a later wait for it succeed at once.
        std::filesystem::remove(m_relaunched);
        serveGoodRelease();
    }

    void check_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // False makes the server take the request and stay silent, so that only the launcher's own
        // timeout ends the check.
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QString>("alert"); // of a manual check; a silent one never shows any
        // The version newer() should hold afterwards, or "absent" when it should hold none.
        QTest::addColumn<QString>("newer");
        QTest::newRow("newer release") << 200 << feed("2.0.0") << true << ""
                                       << "2.0.0";
        QTest::newRow("same version") << 200 << feed("1.0.0") << true << upToDate << "absent";
        // A feed without releases is a valid answer and means up to date, not a failed check.
        QTest::newRow("empty feed") << 200 << QByteArray("[]") << true << upToDate << "absent";
        // The body decides, not the status: a readable feed behind a 503 still announces 2.0.0,
        // while the 403 and 502 rows below fail because their bodies are no list of releases.
        QTest::newRow("newer behind an error status") << 503 << feed("2.0.0") << true << ""
                                                      << "2.0.0";
        QTest::newRow("an error object") << 403 << QByteArray("{\"message\":\"API rate limit exceeded\"}") << true
                                         << couldNotCheck << "absent";
        QTest::newRow("an HTML error page")
            << 502 << QByteArray("<html><body>Bad Gateway</body></html>") << true << couldNotCheck << "absent";
        QTest::newRow("never answers") << 200 << QByteArray() << false << couldNotCheck << "absent";
        // Valid JSON with a newer release, but past what any feed holds.
        QTest::newRow("larger than 64 MiB")
            << 200 << QByteArray(64 * 1024 * 1024, ' ') + feed("2.0.0") << true << couldNotCheck << "absent";
    }

    void check()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, answers);
        QFETCH(QString, alert);
        QFETCH(QString, newer);
        // Replaces the good feed that init() has just put there.
        m_server.serve("/feed",
            HttpServer::Route {
                status, body, answers ? HttpServer::Behaviour::Answer : HttpServer::Behaviour::NeverAnswer });
        TestBundle bundle("1.0.0", m_publicKey.toStdString());
        // The silent check comes first, then the manual one, each with new services and a new
        // launcher, so that no alert or found release carries over from one to the other.
        for (bool manual : { false, true }) {
            RecordingServices services;
            Launcher launcher(services, bundle.path());
            // Short enough for the silent server's row, long enough for a loaded machine to connect.
            launcher.setNetworkTimeout(std::chrono::milliseconds(2000));
            // Taken before the check, so that the wait below proves exactly one new request,
            // whatever earlier rows have asked for.
            int requests = m_server.requests("/feed");
            launcher.checkForUpdate(manual);
            QTRY_COMPARE(m_server.requests("/feed"), requests + 1);
            // Waits for whatever the row lets one see: the alert, or the found release. Where
            // neither is due, as in a silent check of an empty feed, there is nothing to wait for,
            // and half a second must pass without a sign.
            if (manual && !alert.isEmpty())
                QTRY_COMPARE_WITH_TIMEOUT(services.alerts, QStringList { alert }, 5000);
            else if (newer != "absent")
                QTRY_VERIFY(launcher.newer());
            else
                QTest::qWait(500);
            QCOMPARE(
                launcher.newer() ? QString::fromStdString(launcher.newer()->version) : QStringLiteral("absent"), newer);
            // Alerts are for manual checks that found nothing or failed; a manual check that finds
            // a release shows none either.
            if (!manual || alert.isEmpty())
                QVERIFY(services.alerts.isEmpty());
        }
    }

    // Even an HTTPS feed is read by the fetch helper: this process never loads a TLS back end.
    void theCheckLeavesTlsToTheHelper()
    {
        // The server speaks plain HTTP, so the handshake cannot succeed and the check has to end
        // in the alert. What counts is that TLS was tried at all.
        QUrl secure = m_server.url("/feed");
        secure.setScheme(QStringLiteral("https"));
        qputenv("KELVANE_RELEASES_URL", secure.toEncoded());
        TestBundle bundle("1.0.0", m_publicKey.toStdString());
        RecordingServices services;
        Launcher launcher(services, bundle.path());
        launcher.setNetworkTimeout(std::chrono::milliseconds(2000));
        launcher.checkForUpdate(true);
        // The memory map is worth reading only after this alert, when the attempt is over and
        // whatever it needed has been loaded.
        QTRY_COMPARE_WITH_TIMEOUT(services.alerts, QStringList { couldNotCheck }, 10000);
        // Restores the address from initTestCase() for the tests that follow.
        qputenv("KELVANE_RELEASES_URL", m_server.url("/feed").toEncoded());
        // Linux lists here each file mapped into the process, shared libraries and plugins
        // included, by path. OpenSSL would show as libssl, and Qt's TLS plugins by their folder
        // named tls.
        QString mapped = QString::fromUtf8(readBytes("/proc/self/maps"));
        QVERIFY2(!mapped.contains("libssl") && !mapped.contains("/tls/"), "this process loaded TLS");
    }

    void updateEndToEnd()
    {
        TestBundle bundle("1.0.0", m_publicKey.toStdString());
        RecordingServices services;
        Launcher launcher(services, bundle.path());
        launcher.checkForUpdate(false);
        QTRY_VERIFY(launcher.newer());
        // The tag's "v" is gone from the version, and the two assets have been told apart by name
        // into sig and zip.
        QCOMPARE(describe(launcher.newerValue()),
            "{page:https://example.org/releases/2.0.0 sig:" + m_server.url("/Launcher.zip.sig").toString()
                + " version:2.0.0 zip:" + m_server.url("/Launcher.zip").toString() + "}");
        // Begins with the offer as it stands and adds a text only when it differs from the last
        // one, since the signal may come again with the text unchanged. Connected before
        // updateLauncher() so that no step is missed.
        QStringList offers { launcher.updateOffer() };
        connect(&launcher, &Launcher::updateOfferChanged, this, [&] {
            if (offers.last() != launcher.updateOffer())
                offers << launcher.updateOffer();
        });
        launcher.updateLauncher();
        QVERIFY(launcher.updating());
        // Quitting is asked for after the bundle has been replaced, so the file checks below need
        // no wait of their own.
        QTRY_COMPARE_WITH_TIMEOUT(services.quitRequests, 1, 20000);
        // Fetching the signature has no text of its own: the offer goes straight to Downloading.
        QCOMPARE(offers,
            (QStringList { "Kelvane 2.0.0 is available", "Downloading Kelvane 2.0.0\u2026", "Verifying\u2026",
                "Installing\u2026" }));
        // A successful update does not return to the idle state; updating() still holds while the
        // application is asked to quit.
        QVERIFY(launcher.updating());
        QVERIFY(!launcher.error());
        QVERIFY(readText(bundle.path() / "Contents" / "Info.plist").find("2.0.0") != std::string::npos);
        QVERIFY(!std::filesystem::exists(bundle.runtime()));
        QVERIFY(workFolders().empty());
        // The new version runs as a process of its own, so its file may appear some time after the
        // quit request.
        QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(m_relaunched), 10000);
        // The script wrote the path it was started by, which is inside the old bundle's place: the
        // new version took over that path instead of running from a work folder.
        QCOMPARE(readText(m_relaunched), (bundle.path() / "Contents" / "Linux" / "Launcher").string() + "\n");
    }

    // The package's bytes as they arrive, of the announced total when there is one; the verification
    // after them shows no figures.
    void downloadProgress_data()
    {
        QTest::addColumn<bool>("sized");
        QTest::newRow("with a length") << true;
        QTest::newRow("without a length") << false;
    }

    void downloadProgress()
    {
        QFETCH(bool, sized);
        // 1 << 20 is 1,048,576 bytes, so each of the 8 pieces has 131,072. They are not the signed
        // package, so the update ends in an error after the download and leaves the bundle alone.
        QByteArray body(1 << 20, 'x');
        constexpr int pieces = 8;
        m_server.serve("/Launcher.zip", HttpServer::Route { 200, body, HttpServer::Behaviour::Paced, sized });
        TestBundle bundle("1.0.0", m_publicKey.toStdString());
        RecordingServices services;
        Launcher launcher(services, bundle.path());
        launcher.checkForUpdate(false);
        QTRY_VERIFY(launcher.newer());
        QList<std::pair<qint64, qint64>> seen;
        connect(&launcher, &Launcher::downloadProgressChanged, this, [&] {
            seen.append({ launcher.downloadReceived(), launcher.downloadTotal() });
        });
        int requests = m_server.requests("/Launcher.zip");
        launcher.updateLauncher();
        // The signature is fetched first. Pieces can be sent only once the package itself has been
        // asked for and its connection is open.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requests("/Launcher.zip"), requests + 1, 10000);
        for (int piece = 0; piece < pieces; ++piece) {
            qsizetype reports = seen.size();
            // Qt reports a transfer at most every 100 ms, so a piece that comes later than that after the
            // last report is reported, however the machine schedules the transfer.
            QTest::qWait(150);
            // After the last piece the loop waits for no report, because the transfer ends with it
            // and the wait for updating() below covers that.
            QVERIFY(m_server.sendPiece(body.size() / pieces));
            if (piece + 1 < pieces)
                QTRY_VERIFY_WITH_TIMEOUT(seen.size() > reports, 10000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.updating(), 20000);
        QCOMPARE(describe(launcher.errorValue()),
            QStringLiteral("The download is not signed by Kelvane, so it was not installed."));
        // The end of the update clears the progress, and that is reported too. This entry is taken
        // off so that the rest describes the package alone.
        QCOMPARE(seen.last(), (std::pair<qint64, qint64>(0, -1)));
        seen.removeLast();
        QCOMPARE(seen.last().first, body.size());
        // Without a length Qt learns the total only with the last piece.
        for (qsizetype index = 0; index < seen.size(); ++index) {
            bool last = index + 1 == seen.size();
            // With a length, each report must give 1,048,576 as the total. Without one it must be
            // -1, except that the last report may already give 1,048,576.
            QVERIFY(seen[index].second == (sized ? body.size() : -1) || (last && seen[index].second == body.size()));
            // The total may arrive in a report of its own, after the last bytes.
            QVERIFY(index == 0 || seen[index].first >= seen[index - 1].first);
        }
    }

    // Cancel stops the transfer, removes what arrived and offers the release again, without an error.
    void cancellingTheDownload()
    {
        m_server.serve(
            "/Launcher.zip", HttpServer::Route { 200, QByteArray(8 << 20, 'x'), HttpServer::Behaviour::Trickle });
        TestBundle bundle("1.0.0", m_publicKey.toStdString());
        RecordingServices services;
        Launcher launcher(services, bundle.path());
        launcher.checkForUpdate(false);
        QTRY_VERIFY(launcher.newer());
        launcher.cancelUpdate(); // nothing to stop yet
        QVERIFY(!launcher.updating());
        launcher.updateLauncher();
        QTRY_VERIFY_WITH_TIMEOUT(launcher.downloadReceived() > 0, 10000);
        launcher.cancelUpdate();
        // Cancelling may take a turn of the event loop to complete, so its end is waited for.
        QTRY_VERIFY(!launcher.updating());
        QVERIFY(!launcher.error());
        QVERIFY(launcher.newer());
        QCOMPARE(launcher.downloadReceived(), 0);
        QCOMPARE(launcher.downloadTotal(), -1);
        QVERIFY(workFolders().empty());
        // Gives a late signal of the stopped transfer time to arrive; it must not bring the update
        // back.
        QTest::qWait(300);
        QVERIFY(!launcher.updating());

        // The same launcher now gets the good package and must go all the way, which shows that
        // the cancel left nothing behind that blocks another attempt.
        serveGoodRelease();
        launcher.updateLauncher();
        QTRY_COMPARE_WITH_TIMEOUT(services.quitRequests, 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(m_relaunched), 10000);
    }

    void updateFailures_data()
    {
        // A keyword that updateFailures() turns into routes or a changed bundle. In rows such as
        // "sig 404" the number is the status to serve.
        QTest::addColumn<QString>("setting");
        // A text that ends in ": " is only the beginning of the message; the reason after it is
        // not pinned down. Any other text must match in full.
        QTest::addColumn<QString>("error");
        QTest::newRow("no signature asset")
            << "no sig"
            << "This update can't be verified automatically. Download it from the release page.";
        QTest::newRow("no built-in key")
            << "no key"
            << "This update can't be verified automatically. Download it from the release page.";
        QTest::newRow("translocated")
            << "translocated"
            << "Move Kelvane Launcher to the Applications folder, open it from there and try again.";
        QTest::newRow("signature answered with 404") << "sig 404"
                                                     << "Download failed: Not Found (HTTP 404)";
        QTest::newRow("signature answered with 400") << "sig 400"
                                                     << "Download failed: Bad Request (HTTP 400)";
        QTest::newRow("signature answered with 418") << "sig 418"
                                                     << "Download failed: I'm a teapot (HTTP 418)";
        QTest::newRow("package answered with 500") << "zip 500"
                                                   << "Download failed: Internal Server Error (HTTP 500)";
        QTest::newRow("signature is any other text")
            << "sig text"
            << "The download is not signed by Kelvane, so it was not installed.";
        QTest::newRow("signature larger than 64 MiB") << "sig huge"
                                                      << "Download failed: The answer is larger than 64 MiB";
        QTest::newRow("package cut off halfway") << "cut off"
                                                 << "Download failed: ";
        QTest::newRow("package never answers") << "silent"
                                               << "Download failed: ";
        // The package and its signature fit each other, so verification passes and only the
        // comparison with the announced version stops a 2.0.0 package offered as 2.0.1.
        QTest::newRow("other version") << "version"
                                       << "The downloaded Launcher is not version 2.0.1.";
        QTest::newRow("bundle cannot be replaced") << "gone"
                                                   << "Could not update: No such file or directory";
    }

    void updateFailures()
    {
        QFETCH(QString, setting);
        QFETCH(QString, error);
        TestBundle plain("1.0.0", setting == "no key" ? "" : m_publicKey.toStdString());
        TemporaryFolder translocation;
        std::filesystem::path bundle = plain.path();
        // macOS runs a downloaded application from such a randomized path until the user moves it.
        // The copy is complete, so its path is the only thing that sets it apart from the plain
        // bundle.
        if (setting == "translocated") {
            bundle = translocation / "AppTranslocation" / "A1" / "d" / "Kelvane Launcher.app";
            std::filesystem::create_directories(bundle.parent_path());
            std::filesystem::copy(plain.path(), bundle, std::filesystem::copy_options::recursive);
        }
        if (setting == "no sig")
            m_server.serve("/feed", 200, feed("2.0.0", false));
        if (setting == "version")
            m_server.serve("/feed", 200, feed("2.0.1"));
        // The two worded settings must come before the general "sig " case: that one reads a
        // number from the fifth character on, 404 from "sig 404", and would get 0 from "huge". The
        // huge answer is 67,108,865 bytes, a single byte over 64 MiB.
        if (setting == "sig huge")
            m_server.serve("/Launcher.zip.sig", 200, QByteArray(64 * 1024 * 1024 + 1, 's'));
        else if (setting == "sig text")
            m_server.serve("/Launcher.zip.sig", 200, "<html><body>Not Found</body></html>");
        else if (setting.startsWith("sig "))
            m_server.serve("/Launcher.zip.sig", setting.mid(4).toInt(), "<html><body>Not Found</body></html>");
        if (setting == "zip 500")
            m_server.serve("/Launcher.zip", 500, m_package);
        if (setting == "cut off")
            m_server.serve("/Launcher.zip", HttpServer::Route { 200, m_package, HttpServer::Behaviour::CutOffHalfway });
        if (setting == "silent")
            m_server.serve("/Launcher.zip", HttpServer::Route { 200, m_package, HttpServer::Behaviour::NeverAnswer });

        RecordingServices services;
        Launcher launcher(services, bundle);
        // Ends the "silent" row after about two seconds, well within the 20 seconds waited below.
        launcher.setNetworkTimeout(std::chrono::milliseconds(2000));
        launcher.checkForUpdate(false);
        QTRY_VERIFY(launcher.newer());
        // Removed only after the release was found, so that the launcher starts normally and the
        // replacement is the step that fails.
        if (setting == "gone")
            std::filesystem::remove_all(bundle);
        int downloads = m_server.requests("/Launcher.zip") + m_server.requests("/Launcher.zip.sig");
        // Attached after the check, so it records only what the update itself does to the fields.
        FieldLog log(&launcher);
        launcher.updateLauncher();
        // Both conditions are needed: in the rows refused up front updating() never becomes true,
        // so its absence alone would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.updating() && launcher.error(), 20000);
        QVERIFY2(launcher.error()->startsWith(error), qPrintable(*launcher.error()));
        if (!error.endsWith(": "))
            QCOMPARE(*launcher.error(), error);
        // These three are turned down before anything is fetched: updating never changes and
        // neither file is asked for. The other rows go through true and false once and make at
        // least one request.
        bool started = setting != "no sig" && setting != "no key" && setting != "translocated";
        QCOMPARE(log.of("updating"), started ? (QStringList { "true", "false" }) : QStringList {});
        QCOMPARE(m_server.requests("/Launcher.zip") + m_server.requests("/Launcher.zip.sig") > downloads, started);
        // Where a release cannot be verified, for want of a signature or of a key, its page is
        // opened for a download by hand. A translocated launcher only gets the advice to move it.
        QCOMPARE(services.opened,
            setting.startsWith("no ") ? QList<QUrl> { QUrl("https://example.org/releases/2.0.0") } : QList<QUrl> {});
        // After a failure the release stays on offer, the launcher keeps running and the old
        // version is still in place. In the "gone" row there is no bundle left to read.
        QVERIFY(launcher.newer());
        QCOMPARE(services.quitRequests, 0);
        QVERIFY(workFolders().empty());
        if (setting != "gone")
            QVERIFY(readText(bundle / "Contents" / "Info.plist").find("1.0.0") != std::string::npos);
    }

    void aPackageThatCannotBeWrittenNamesTheReason()
    {
        TestBundle bundle("1.0.0", m_publicKey.toStdString());
        RecordingServices services;
        Launcher launcher(services, bundle.path());
        launcher.checkForUpdate(false);
        QTRY_VERIFY(launcher.newer());
        // Larger than a file's write buffer, so the write fails while the package is still coming in.
        m_server.serve("/Launcher.zip", 200, QByteArray(256 * 1024, 'z'));
        {
            // Files of this process may not grow past a kilobyte while the package comes in.
            struct SmallFiles {
                rlimit old {};
                // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an
                // error the launcher can report. Member initializers run before the constructor's
                // body, so this is in force before the limit drops.
                void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
                SmallFiles()
                {
                    ::getrlimit(RLIMIT_FSIZE, &old);
                    rlimit small = old;
                    // Only the soft limit is lowered. The hard one stays, so the destructor may
                    // raise the soft limit again without privileges.
                    small.rlim_cur = 1024;
                    ::setrlimit(RLIMIT_FSIZE, &small);
                }
                // The reverse of the setup: the limit goes back first, so the default handler
                // never meets the small one. A destructor also does this when a failed check
                // leaves the test early.
                ~SmallFiles()
                {
                    ::setrlimit(RLIMIT_FSIZE, &old);
                    std::signal(SIGXFSZ, oldHandler);
                }
            } smallFiles;
            // The limit covers the whole update and is lifted before the result is compared. The
            // package's 262,144 bytes are far above the 1,024 allowed.
            launcher.updateLauncher();
            QTRY_VERIFY_WITH_TIMEOUT(!launcher.updating(), 20000);
        }
        // The part after the colon is the system's own text for EFBIG.
        QCOMPARE(launcher.error(), std::optional<QString>("Download failed: File too large"));
    }

    void updateWaitsForTheGame()
    {
        TestBundle bundle("1.0.0", m_publicKey.toStdString());
        // Plays the part of the game: a script that runs for one second, long enough for the
        // checks made while it is playing.
        bundle.script("Kelvane", "sleep 1");
        std::filesystem::create_directories(gameURL());
        RecordingServices services;
        Launcher launcher(services, bundle.path());
        launcher.checkForUpdate(false);
        QTRY_VERIFY(launcher.newer());
        launcher.play();
        QVERIFY(launcher.playing());
        // Called while the script still sleeps. An update now would replace the bundle the game
        // was started from, so the call must leave updating() false.
        launcher.updateLauncher();
        QVERIFY(!launcher.updating());
        // Lets the script end before the launcher and its bundle are destroyed at the end of the
        // test.
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.playing(), 10000);
    }
};

KELVANE_APP_TEST_MAIN(UpdateTest)
#include "update_test.moc"
