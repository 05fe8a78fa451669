#include "app/launcher.h"
#include "app_fixture.h"
#include "core/game/locations.h"
#include "recording_services.h"

using namespace kelvane;
using namespace kelvane::testing;

namespace {

// The XDG data and state folders of this test: outside the home folder (made before the fixture moves
// the temporary folder into it), so nothing of the run can land there by way of the default locations.
TemporaryFolder& xdgFolders()
{
    static TemporaryFolder folders;
    return folders;
}

QUrl fileUrl(const std::filesystem::path& path) { return QUrl::fromLocalFile(QString::fromStdString(path.string())); }

} // namespace

class XdgFoldersTest : public QObject {
    Q_OBJECT

private slots:
    void installAndPlayStayInTheXdgFolders()
    {
        qputenv("KELVANE_STANDIN_SECONDS", "0.1");
        const std::filesystem::path data = xdgFolders() / "data", state = xdgFolders() / "state";
        QCOMPARE(gameURL(), data / "Kelvane" / "game");
        QCOMPARE(launchLogURL(), state / "Kelvane" / "Kelvane.log");

        RecordingServices services;
        TestBundle bundle;
        bundle.useStandIns();
        TemporaryFolder copies;
        auto sample = makeSampleGame(copies / "Sample Game", "US 1.53: exact");
        Launcher launcher(services, bundle.path());
        launcher.add({ fileUrl(sample) });
        launcher.install();
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.running(), 20000);
        QVERIFY(launcher.installed());
        launcher.play();
        QVERIFY(launcher.playing());
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.playing(), 20000);
        QVERIFY(!launcher.error());

        QCOMPARE(readText(data / "Kelvane" / "game" / ".kv1-installed"), std::string("edition=US 1.53: exact\n"));
        QVERIFY(std::filesystem::exists(data / "Kelvane" / "game" / "Save" / "save0.kv1sav"));
        QVERIFY(!readText(state / "Kelvane" / "Kelvane.log").empty());
        // The home folder holds only the work files the fixture keeps there.
        QVERIFY(!std::filesystem::exists(testHome() / "Library"));
        for (const auto& entry : std::filesystem::directory_iterator(testHome().path()))
            QVERIFY2(entry.path().filename() == "tmp", entry.path().c_str());
    }
};

int main(int argc, char** argv)
{
    xdgFolders();
    testHome();
    ::setenv("XDG_DATA_HOME", (xdgFolders() / "data").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (xdgFolders() / "state").c_str(), 1);
    QCoreApplication application(argc, argv);
    XdgFoldersTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "xdg_folders_test.moc"
