#include "app/launcher.h"
#include "app_fixture.h"
#include "core/update/bundle_seal.h"
#include "http_server.h"
#include "recording_services.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <csignal>
#include <cstdlib>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

struct Run {
    int status = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CMAKE_BUILD_PARALLEL_LEVEL", "4");
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(-1);
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError()) };
}

QString path(const std::filesystem::path& file) { return QString::fromStdString(file.string()); }

QByteArray readBytes(const std::filesystem::path& file) { return QByteArray::fromStdString(readText(file)); }

// The update starts the new version a second after it is in place. Whatever that copy would do (open
// a window, offscreen here, for good), this test has seen enough once it is started, so it ends it.
void endRelaunchedCopies(const std::filesystem::path& executable)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 3000) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
            pid_t pid = static_cast<pid_t>(std::atoi(entry.path().filename().c_str()));
            if (pid > 0 && std::filesystem::read_symlink(entry.path() / "exe", error) == executable)
                ::kill(pid, SIGKILL);
        }
        QTest::qWait(50);
    }
}

const QString makeRelease = QStringLiteral(KELVANE_SOURCE_PATH "/scripts/make-release");
const QString releaseTool = QStringLiteral(KELVANE_RELEASE_PATH);

} // namespace

class ReleasePathTest : public QObject {
    Q_OBJECT

private slots:
    void aVersionThatIsNotOneIsRefused()
    {
        TemporaryFolder work;
        for (const char* version : { "v2.0.0", "2.0.0/../x", "2.0.0\"", "2.0.0 beta", "" }) {
            Run made = run(makeRelease, { version, path(work / "absent.key"), "--out", path(work / "out") });
            QCOMPARE(made.status, 1);
            QVERIFY2(made.err.contains("is not a version"), qPrintable(made.err));
        }
        QVERIFY(!std::filesystem::exists(work / "out"));
    }

    // A release made by the script with a throw-away key, offered by a feed on 127.0.0.1, found, checked
    // and installed by an older launcher that trusts the key.
    void aMadeReleaseIsFoundVerifiedAndInstalled()
    {
        TemporaryFolder work;
        Run keygen = run(releaseTool, { "keygen", path(work / "secret.key") });
        QCOMPARE(keygen.status, 0);
        const QString publicKey = keygen.out.trimmed();
        QCOMPARE(run(releaseTool, { "public", path(work / "secret.key") }).out.trimmed(), publicKey);

        HttpServer server;
        const QString downloads = server.url("/downloads").toString();
        const std::filesystem::path out = work / "out";
        Run made = run(makeRelease, { "2.0.0", path(work / "secret.key"), "--out", path(out), "--url", downloads });
        QVERIFY2(made.status == 0, qPrintable(made.err));
        const QByteArray entry = readBytes(out / "release-2.0.0.json");
        const QJsonObject release = QJsonDocument::fromJson(entry).object();
        QCOMPARE(release.value("tag_name").toString(), QStringLiteral("v2.0.0"));
        // The release's Debian package passes lintian as it is: the build is stripped, and only the library
        // copies in the statically linked executable are overridden, by the package itself.
        const QStringList debs = QDir(path(out)).entryList({ "kelvane-launcher_2.0.0_*.deb" });
        QCOMPARE(debs.size(), 1);
        Run lint = run("lintian", { "--fail-on", "error", path(out) + "/" + debs.first() });
        QVERIFY2(lint.status == 0, qPrintable(lint.out + lint.err));
        const QByteArray feed = QJsonDocument(QJsonArray { release }).toJson();
        server.serve("/feed", 200, feed);
        for (const char* name : { "Launcher-2.0.0.zip", "Launcher-2.0.0.zip.sig" })
            server.serve(QStringLiteral("/downloads/") + name, 200, readBytes(out / name));

        // The older launcher: the built bundle, given the key and sealed again as a release would be.
        const std::filesystem::path older = work / "prefix" / "lib" / "kelvane" / "Kelvane Launcher.app";
        std::filesystem::create_directories(older.parent_path());
        std::filesystem::copy(KELVANE_BUNDLE_PATH, older,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
        std::string plist = readText(older / "Contents" / "Info.plist");
        plist.replace(plist.rfind("</dict>"), 7,
            "\t<key>KelvaneUpdateKey</key>\n\t<string>" + publicKey.toStdString() + "</string>\n</dict>");
        writeText(older / "Contents" / "Info.plist", plist);
        QCOMPARE(run(releaseTool, { "seal", path(older) }).status, 0);
        const QString olderLauncher = path(older / "Contents" / "Linux" / "Launcher");

        // Its command-line face finds the release in the feed and verifies the package.
        writeText(work / "feed.json", feed.toStdString());
        Run picked = run(olderLauncher, { "--pick-release", path(work / "feed.json"), KELVANE_PROJECT_VERSION });
        QCOMPARE(picked.out, QStringLiteral("2.0.0 zip=Launcher-2.0.0.zip sig=Launcher-2.0.0.zip.sig\n"));
        Run verified = run(olderLauncher,
            { "--verify-update", path(out / "Launcher-2.0.0.zip"), path(out / "Launcher-2.0.0.zip.sig"), publicKey,
                "2.0.0" });
        QVERIFY2(verified.out.startsWith("OK "), qPrintable(verified.out));
        const std::filesystem::path checked = verified.out.mid(3).trimmed().toStdString();
        QCOMPARE(run(path(checked / "Contents" / "Linux" / "Launcher"), { "--game-title" }).out,
            QStringLiteral("Tamsin Vale\n"));
        std::filesystem::remove_all(checked.parent_path());

        // Its update check, over HTTP, finds the release, and the update puts it in the older one's place.
        qputenv("KELVANE_RELEASES_URL", server.url("/feed").toEncoded());
        RecordingServices services;
        Launcher launcher(services, older);
        launcher.checkForUpdate(false);
        QTRY_VERIFY_WITH_TIMEOUT(launcher.newer(), 10000);
        launcher.updateLauncher();
        QTRY_VERIFY_WITH_TIMEOUT(services.quitRequests == 1 || launcher.error(), 30000);
        QVERIFY2(!launcher.error(), qPrintable(launcher.error().value_or("")));
        endRelaunchedCopies(older / "Contents" / "Linux" / "Launcher");
        QVERIFY(sealIsIntact(older));
        plist = readText(older / "Contents" / "Info.plist");
        QVERIFY(plist.find("<string>2.0.0</string>") != std::string::npos);
        QVERIFY(plist.find(publicKey.toStdString()) != std::string::npos);
        QCOMPARE(run(olderLauncher, { "--runtime-path" }).out,
            path(older / "Contents" / "Resources" / "Kelvane-x64") + "\n");
    }
};

KELVANE_APP_TEST_MAIN(ReleasePathTest)

#include "release_path_test.moc"
