#include "app/launcher.h"
#include "app_fixture.h"
#include "core/text/text.h"
#include "core/update/bundle_seal.h"
#include "http_server.h"
#include "recording_services.h"
#include "test_package.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

// A launcher installed system-wide: its bundle in a folder the user may read but not change, and a
// signed, newer release of it. Made before the test runs, as the owner of the install.
struct SystemInstall {
    TemporaryFolder root;
    std::filesystem::path bundle = root / "usr" / "lib" / "kelvane" / "Kelvane Launcher.app";
    std::filesystem::path package = root / "Launcher-2.0.0.zip";
    std::string publicKey;

    SystemInstall()
    {
        KeyPair key = newKeyPair();
        publicKey = encodeBase64(key.publicKey);
        root.write("usr/lib/kelvane/Kelvane Launcher.app/Contents/Info.plist",
            infoPlistWith("<key>CFBundleIdentifier</key><string>org.kelvane.launcher</string>\n"
                          "<key>KelvaneVersion</key><string>1.0.0</string>\n<key>KelvaneUpdateKey</key><string>"
                + publicKey + "</string>\n"));
        std::filesystem::path executable
            = root.write("usr/lib/kelvane/Kelvane Launcher.app/Contents/Linux/Launcher", "#!/bin/sh\nexit 0\n");
        std::filesystem::permissions(executable, std::filesystem::perms(0755));
        writeSeal(bundle);
        writeZip(package, bundleEntries("Kelvane Launcher.app", infoPlist("2.0.0")));
        root.write("Launcher-2.0.0.zip.sig", signatureOf(package, key));
        // Readable by everyone, writable by its owner only; a user who owns it cannot write the bundle's
        // folder either.
        std::filesystem::permissions(root.path(), std::filesystem::perms(0755));
        if (::geteuid() != 0)
            std::filesystem::permissions(bundle.parent_path(), std::filesystem::perms(0555));
    }
};

SystemInstall* install = nullptr;

} // namespace

class SystemInstallTest : public QObject {
    Q_OBJECT

private slots:
    void aBundleTheUserCannotReplaceIsNotOfferedAnUpdate()
    {
        QVERIFY(::access(install->bundle.parent_path().c_str(), W_OK) != 0);
        HttpServer server;
        QJsonArray assets;
        for (const char* name : { "Launcher-2.0.0.zip", "Launcher-2.0.0.zip.sig" }) {
            server.serve(QStringLiteral("/") + name, 200, QByteArray::fromStdString(readText(install->root / name)));
            assets.append(QJsonObject {
                { "name", name }, { "browser_download_url", server.url("/" + QString(name)).toString() } });
        }
        server.serve("/feed", 200,
            QJsonDocument(QJsonArray { QJsonObject { { "tag_name", "v2.0.0" },
                              { "html_url", "https://example.org/2.0.0" }, { "assets", assets } } })
                .toJson());
        qputenv("KELVANE_RELEASES_URL", server.url("/feed").toEncoded());
        const std::string before = readText(install->bundle / "Contents" / "Info.plist");

        RecordingServices services;
        Launcher launcher(services, install->bundle);
        launcher.checkForUpdate(false);
        QTRY_VERIFY(launcher.newer());
        QVERIFY(!launcher.updateReplaceable());
        QCOMPARE(
            launcher.updateOffer(), QStringLiteral("Kelvane 2.0.0 is available \u2014 install it again to update."));
        // Pressed anyway (the window shows no button): nothing is downloaded, and nothing fails.
        launcher.updateLauncher();
        QTest::qWait(200);
        QVERIFY(!launcher.updating());
        QCOMPARE(launcher.error(), std::nullopt);
        QCOMPARE(server.requests("/Launcher-2.0.0.zip.sig") + server.requests("/Launcher-2.0.0.zip"), 0);
        QVERIFY(launcher.newer());
        QCOMPARE(services.quitRequests, 0);
        QCOMPARE(readText(install->bundle / "Contents" / "Info.plist"), before);
        QVERIFY(sealIsIntact(install->bundle));
        for (const auto& entry : std::filesystem::directory_iterator(testHome() / "tmp"))
            QFAIL(entry.path().c_str()); // neither the download nor the unpacked bundle stays behind
        for (const auto& entry : std::filesystem::directory_iterator(install->bundle.parent_path()))
            QCOMPARE(entry.path(), install->bundle);
    }
};

// Root may replace anything, so as root the install is made as root and the test runs as nobody, in a
// child; the parent removes the install afterwards.
int main(int argc, char** argv)
{
    SystemInstall made;
    install = &made;
    const bool asNobody = ::geteuid() == 0;
    if (asNobody) {
        pid_t child = ::fork();
        if (child != 0) {
            int status = 0;
            return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
        }
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            std::_Exit(1);
        // Changing the user makes a process undumpable, which would keep the leak checker of a sanitized
        // build from inspecting it.
        ::prctl(PR_SET_DUMPABLE, 1);
    }
    testHome();
    int status = 0;
    {
        QCoreApplication application(argc, argv);
        SystemInstallTest test;
        status = QTest::qExec(&test, argc, argv);
    }
    if (asNobody)
        std::exit(status); // past the install, which is the parent's to remove
    return status;
}

#include "system_install_test.moc"
