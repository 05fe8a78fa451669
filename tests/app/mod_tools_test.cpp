#include "app/launcher.h"
#include "app/mod_list_model.h"
#include "app/mods_watcher.h"
#include "app_fixture.h"
#include "core/files/file_descriptor.h"
#include "core/game/locations.h"
#include "core/mods/mods_ini.h"
#include "recording_services.h"
#include "test_package.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QThreadPool>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

void installGame()
{
    writeText(gameURL() / ".kv1-installed", "edition=US 1.53: exact\n");
    for (const char* folder : { "Maps", "Textures" })
        std::filesystem::create_directories(gameURL() / folder);
    writeText(gameURL() / "System" / "Default.ini", "[Core.System]\nPaths=../Maps/*.unr\nPaths=../System/*.u\n");
}

// The list as "name" for switched-on mods and "(name)" for switched-off ones.
QString shown(const Launcher& launcher)
{
    QStringList items;
    for (const Mod& mod : launcher.mods())
        items << (mod.enabled ? QString::fromStdString(mod.name) : "(" + QString::fromStdString(mod.name) + ")");
    return items.join(' ');
}

QUrl fileUrl(const std::filesystem::path& path) { return QUrl::fromLocalFile(QString::fromStdString(path.string())); }

// Longer than a burst takes to settle, so a refresh that was going to come has come.
void waitPastSettling() { QTest::qWait(static_cast<int>(ModsWatcher::settleTime.count()) * 3); }

// The mod each notice line's fix repairs, "" for a line it cannot.
QStringList noticeFixes(const Launcher& launcher)
{
    QStringList fixes;
    for (const NoticeLine& line : launcher.notice())
        fixes << QString::fromStdString(line.fix.value_or(""));
    return fixes;
}

} // namespace

class ModToolsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        removeGameData();
        qputenv("KELVANE_STANDIN_SECONDS", "0.1");
    }

    // A burst of changes is one refresh; the state the launcher already shows is none.
    void theWatcherCoalescesAndKnowsWhatWasSeen()
    {
        TemporaryFolder game;
        int refreshes = 0;
        ModsWatcher watcher(game.path(), [&] { ++refreshes; });
        watcher.setActive(true);
        for (int index = 0; index < 20; ++index)
            game.folder("Mods/Mod" + std::to_string(index)); // Mods itself appears in the same burst
        QTRY_COMPARE_WITH_TIMEOUT(refreshes, 1, 3000);
        waitPastSettling();
        QCOMPARE(refreshes, 1);

        game.write("KelvaneData/Mods.ini", "[Mods]\n");
        QTRY_COMPARE_WITH_TIMEOUT(refreshes, 2, 3000);
        // Replaced by a rename, as every save is, and then written in place: both are seen.
        game.write("KelvaneData/new.ini", "[Mods]\nEnabled=Mod1\n");
        std::filesystem::rename(game / "KelvaneData/new.ini", game / "KelvaneData/Mods.ini");
        QTRY_COMPARE_WITH_TIMEOUT(refreshes, 3, 3000);
        std::ofstream(game / "KelvaneData/Mods.ini", std::ios::app) << "Enabled=Mod2\n";
        QTRY_COMPARE_WITH_TIMEOUT(refreshes, 4, 3000);
        std::filesystem::rename(game / "Mods/Mod3", game / "Mods/Renamed");
        QTRY_COMPARE_WITH_TIMEOUT(refreshes, 5, 3000);

        // Hidden folders, a change undone within the burst and one the launcher made itself are no change.
        game.folder("Mods/.unpacking");
        game.folder("Mods/Brief");
        std::filesystem::remove(game / "Mods/Brief");
        game.folder("Mods/Own");
        watcher.noteSeen();
        waitPastSettling();
        QCOMPARE(refreshes, 5);

        watcher.setActive(false);
        game.folder("Mods/Unwatched");
        waitPastSettling();
        QCOMPARE(refreshes, 5);
    }

    // Mods renamed away and another folder, or a link to one, put in its place: the watch moves with the
    // name, so every later change in the new folder is still seen.
    void theWatcherFollowsAReplacedModsFolder_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("folder") << false;
        QTest::newRow("link") << true;
    }
    void theWatcherFollowsAReplacedModsFolder()
    {
        QFETCH(bool, link);
        TemporaryFolder game;
        game.folder("Mods/A");
        int refreshes = 0;
        ModsWatcher watcher(game.path(), [&] { ++refreshes; });
        watcher.setActive(true);
        std::filesystem::rename(game / "Mods", game / "Mods.old");
        if (link) {
            game.folder("Elsewhere/B");
            std::filesystem::create_directory_symlink(game / "Elsewhere", game / "Mods");
        } else {
            game.folder("Mods/B");
        }
        QTRY_COMPARE_WITH_TIMEOUT(refreshes, 1, 5000);
        for (int round = 2; round <= 4; ++round) {
            game.folder("Mods/Round" + std::to_string(round));
            QTRY_COMPARE_WITH_TIMEOUT(refreshes, round, 5000);
        }
        std::filesystem::rename(game / "Mods/Round4", game / "Mods/Renamed");
        QTRY_COMPARE_WITH_TIMEOUT(refreshes, 5, 5000);
    }

    // Mods.ini is judged by what the launcher reads of it: a save of the same text is no change, and past
    // the size the launcher keeps nothing more counts, however large the file grows.
    void theWatcherReadsModsIniAsTheLauncherDoes()
    {
        TemporaryFolder game;
        game.folder("Mods");
        game.write("KelvaneData/Mods.ini", "[Mods]\nEnabled=A\n");
        const std::filesystem::path ini = game / "KelvaneData/Mods.ini";
        int refreshes = 0;
        ModsWatcher watcher(game.path(), [&] { ++refreshes; });
        watcher.setActive(true);
        waitPastSettling(); // the text seen is hashed aside; replaced before that, it would count as changed
        game.write("KelvaneData/same.ini", "[Mods]\nEnabled=A\n");
        std::filesystem::rename(game / "KelvaneData/same.ini", ini);
        waitPastSettling();
        QCOMPARE(refreshes, 0);
        std::filesystem::resize_file(ini, modsIniLimit + 1024 * 1024);
        QTRY_COMPARE_WITH_TIMEOUT(refreshes, 1, 5000);
        std::ofstream(ini, std::ios::app) << "Enabled=B\n";
        waitPastSettling();
        // A refresh is certain from here, so one that was still due for the growth shows as an extra.
        std::filesystem::resize_file(ini, 64);
        QTRY_COMPARE_WITH_TIMEOUT(refreshes, 2, 5000);
        waitPastSettling();
        QCOMPARE(refreshes, 2);
    }

    void theWatcherWaitsWhileHeld()
    {
        TemporaryFolder game;
        game.folder("Mods");
        int refreshes = 0;
        ModsWatcher watcher(game.path(), [&] { ++refreshes; });
        watcher.setActive(true);
        watcher.setHeld(true);
        game.folder("Mods/During");
        waitPastSettling();
        QCOMPARE(refreshes, 0);
        watcher.setHeld(false);
        QCOMPARE(refreshes, 1);
    }

    // The launcher's list follows the folder, its own saves cause no second refresh, and a game holds it.
    void theLauncherFollowsTheModsFolder()
    {
        installGame();
        writeText(modsURL() / "A" / "System" / "a.u", "");
        RecordingServices services;
        TestBundle bundle;
        bundle.script("Kelvane", "sleep 1.5");
        Launcher launcher(services, bundle.path());
        launcher.loadMods();
        launcher.setWatchMods(true);
        writeText(modsURL() / "B" / "System" / "b.u", "");
        QTRY_COMPARE_WITH_TIMEOUT(shown(launcher), QStringLiteral("(A) (B)"), 3000);

        // A map that appears inside a mod is not a change of Mods, so only a refresh would show it.
        launcher.setMod("A", true);
        writeText(modsURL() / "A" / "Maps" / "Tower.unr", "");
        waitPastSettling();
        QCOMPARE(launcher.startMaps().size(), size_t(0));
        writeText(modsIniURL(), "[Mods]\nEnabled=A\nEnabled=B\n");
        QTRY_COMPARE_WITH_TIMEOUT(shown(launcher), QStringLiteral("A B"), 3000);
        QCOMPARE(launcher.startMaps().size(), size_t(1));

        launcher.play();
        QVERIFY(launcher.playing());
        std::filesystem::create_directories(modsURL() / "C" / "System");
        waitPastSettling();
        QCOMPARE(shown(launcher), QStringLiteral("A B"));
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.playing(), 10000);
        QCOMPARE(shown(launcher), QStringLiteral("A B (C)"));

        launcher.setWatchMods(false);
        std::filesystem::create_directories(modsURL() / "D" / "System");
        waitPastSettling();
        QCOMPARE(shown(launcher), QStringLiteral("A B (C)"));
    }

    void addingModsFromArchives()
    {
        installGame();
        writeText(modsIniURL(), "[Mods]\nEnabled=Old\n");
        std::filesystem::create_directories(modsURL() / "Old" / "System");
        TemporaryFolder downloads;
        writeZip(downloads / "hats-2.zip", { { "Hats/Textures/a.utx", "a" } });
        writeSevenZip(downloads / "Boots.7z", { { "System/b.u", "b" } });
        writeZip(downloads / "Evil.zip", { { "Evil/System/a.u", "a" }, { "../outside.u", "x" } });
        writeZip(downloads / "Again.zip", { { "old/System/c.u", "c" } });
        RecordingServices services;
        services.choices.push_back({ fileUrl(downloads / "hats-2.zip"), fileUrl(downloads / "Boots.7z") });
        Launcher launcher(services, std::nullopt);
        launcher.loadMods();
        QSignalSpy adding(&launcher, &Launcher::addingModChanged);

        launcher.chooseMod();
        QCOMPARE(services.panelMessages, QStringList { "A mod's .zip or .7z archive" });
        QVERIFY(services.choosables == std::vector { Choosable::Files });
        QVERIFY(launcher.addingMod());
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.addingMod(), 10000);
        QCOMPARE(adding.size(), 2);
        QCOMPARE(shown(launcher), QStringLiteral("Old (Boots) (Hats)"));
        QVERIFY(!launcher.error());
        QCOMPARE(readText(modsURL() / "Hats" / "Textures" / "a.utx"), std::string("a"));

        for (auto [archive, error] : {
                 std::pair { "Evil.zip", "Could not add Evil.zip: its entry ../outside.u would land outside the mod." },
                 std::pair { "Again.zip", "Could not add Again.zip: a mod named Old already exists." },
             }) {
            launcher.addMod(fileUrl(downloads / archive));
            QTRY_VERIFY_WITH_TIMEOUT(!launcher.addingMod(), 10000);
            QCOMPARE(describe(launcher.errorValue()), QString(error));
        }
        QCOMPARE(shown(launcher), QStringLiteral("Old (Boots) (Hats)"));
        QVERIFY(!std::filesystem::exists(downloads / "outside.u"));
        QVERIFY(!std::filesystem::exists(modsURL().parent_path() / "outside.u"));
        launcher.addMod(QUrl("https://example.com/Remote.zip"));
        QCOMPARE(describe(launcher.errorValue()),
            QStringLiteral("Could not add Remote.zip: it is not a file on this computer."));
    }

    // A fifo named like an archive ends the adding with a sentence, and quitting, which waits for the
    // pool's workers, is not held up by one.
    void aFifoNeitherHangsTheAddingNorTheQuitting()
    {
        installGame();
        TemporaryFolder downloads;
        std::filesystem::path pipe = downloads / "Pipe.zip";
        QCOMPARE(::mkfifo(pipe.c_str(), 0644), 0);
        // The writer that lets a reader blocked on the fifo go, so that a regression fails rather than hangs.
        auto release = qScopeGuard([&] { ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK)); });
        RecordingServices services;
        {
            Launcher launcher(services, std::nullopt);
            launcher.loadMods();
            launcher.addMod(fileUrl(pipe));
            QTRY_VERIFY_WITH_TIMEOUT(!launcher.addingMod(), 20000);
            QCOMPARE(describe(launcher.errorValue()),
                QStringLiteral("Could not add Pipe.zip: it is a pipe, socket or device, not a file."));
            QVERIFY(launcher.modToolsAllowed());

            launcher.addMod(fileUrl(pipe));
            QVERIFY(launcher.addingMod());
        }
        QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
    }

    // What installs killed midway left goes when the window first shows; a live install's folder stays.
    void startingRemovesWhatKilledInstallsLeft()
    {
        installGame();
        writeText(modsURL() / ".kelvane-adding-killed" / "Hats" / "System" / "a.u", "a");
        writeText(modsURL() / ".kelvane-adding-live" / "System" / "b.u", "b");
        FileDescriptor held(::open((modsURL() / ".kelvane-adding-live").c_str(), O_RDONLY | O_DIRECTORY));
        QCOMPARE(::flock(held.value, LOCK_EX), 0);
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        QVERIFY(std::filesystem::exists(modsURL() / ".kelvane-adding-killed"));
        launcher.shown();
        QTRY_VERIFY_WITH_TIMEOUT(!std::filesystem::exists(modsURL() / ".kelvane-adding-killed"), 10000);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
        QCOMPARE(readText(modsURL() / ".kelvane-adding-live" / "System" / "b.u"), std::string("b"));
        QCOMPARE(shown(launcher), QString());
    }

    void fixingAModUnpackedTooDeep()
    {
        installGame();
        writeText(modsURL() / "Hats" / "Hats" / "System" / "a.u", "");
        writeText(modsURL() / "Docs" / "Extra" / "read.txt", "");
        writeText(modsURL() / "Capes" / "Capes" / "Maps" / "b.unr", "");
        writeText(modsURL() / "Capes" / "maps" / "c.unr", "");
        writeText(modsIniURL(), "[Mods]\nEnabled=Docs\nEnabled=Hats\nEnabled=Capes\n");
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        launcher.loadMods();
        QCOMPARE(launcher.modsNotice().size(), 3);
        QCOMPARE(noticeFixes(launcher), (QStringList { "", "Hats", "Capes" }));

        launcher.fixMod("Hats");
        QVERIFY(!launcher.error());
        QVERIFY(std::filesystem::exists(modsURL() / "Hats" / "System" / "a.u"));
        QCOMPARE(launcher.modsNotice().size(), 2);
        QCOMPARE(noticeFixes(launcher), (QStringList { "", "Capes" }));

        launcher.fixMod("Capes");
        QCOMPARE(describe(launcher.errorValue()),
            "Could not fix Capes: " + QString::fromStdString((modsURL() / "Capes" / "maps").string())
                + ": File exists.");
        QCOMPARE(noticeFixes(launcher), (QStringList { "", "Capes" }));
    }

    // The rows tell how many of a mod's files a lower mod overrides, and which mods win them.
    void rowsShowTheOverrides()
    {
        installGame();
        for (const char* file : { "A/System/x.u", "A/System/y.u", "B/system/X.U", "C/System/y.u" })
            writeText(modsURL() / file, "");
        writeText(modsIniURL(), "[Mods]\nEnabled=A\nEnabled=B\nEnabled=C\n");
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        launcher.loadMods();
        ModListModel* rows = launcher.modList();
        auto row = [&](int at, ModListModel::Role role) { return rows->data(rows->index(at), role); };
        QCOMPARE(row(0, ModListModel::OverriddenRole).toInt(), 2);
        QCOMPARE(row(0, ModListModel::WinnersRole).toStringList(), (QStringList { "B", "C" }));
        QCOMPARE(row(1, ModListModel::OverriddenRole).toInt(), 0);
        QCOMPARE(rows->roleNames().value(ModListModel::WinnersRole), QByteArray("winners"));

        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        launcher.setMod("C", false);
        QCOMPARE(row(0, ModListModel::OverriddenRole).toInt(), 1);
        QCOMPARE(row(0, ModListModel::WinnersRole).toStringList(), QStringList { "B" });
        bool announced = false;
        for (const QList<QVariant>& signal : changed)
            announced = announced || signal[0].value<QModelIndex>().row() == 0;
        QVERIFY(announced);
    }
};

KELVANE_APP_TEST_MAIN(ModToolsTest)
#include "mod_tools_test.moc"
