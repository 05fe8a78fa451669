// The real Launcher with the shipped Russian translation loaded: its counting texts take the three Russian
// forms, the texts the core words reach the window in Russian, and the command line beside it stays English.

#include "app/launcher.h"
#include "app_fixture.h"
#include "core/game/locations.h"
#include "core/mods/mods_ini.h"
#include "recording_services.h"
#include "run_launcher.h"

#include <QTranslator>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

// Writes f0.u, f1.u and so on, each holding one x, below Mods/name/folder. The names depend on
// nothing but the index, so two mods given the same folder and count clash on all their files.
void makeMod(const std::string& name, const std::string& folder, int files)
{
    for (int file = 0; file < files; ++file)
        writeText(gameURL() / "Mods" / name / folder / ("f" + std::to_string(file) + ".u"), "x");
}

// The override note of the first row that shows one.
QString overrideNote(const Launcher& launcher)
{
    ModListModel* model = launcher.modList();
    for (int row = 0; row < model->rowCount(); ++row) {
        QString note = model->data(model->index(row), ModListModel::OverrideTextRole).toString();
        if (!note.isEmpty())
            return note;
    }
    // No row with a note gives an empty string, which matches none of the expected notes, so the
    // caller's comparison fails.
    return {};
}

} // namespace

class RussianLauncherTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Installing a translator does not hand over ownership, so the test object is its parent
        // and keeps it alive through all the tests. A failed load leaves this function before
        // anything is installed.
        auto* russian = new QTranslator(this);
        QVERIFY(russian->load(QStringLiteral(KELVANE_BUNDLE_PATH "/Contents/Resources/translations/kelvane_ru.qm")));
        QCoreApplication::installTranslator(russian);
    }

    void init()
    {
        // Runs before each data row. makeMod only adds files, so folders left by an earlier row
        // would change the counts of the next one.
        removeGameData();
        std::filesystem::create_directories(gameURL() / "System");
        std::filesystem::create_directories(gameURL() / "Maps");
    }

    void countingTextsTakeTheRussianForms_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("misplaced");
        QTest::addColumn<QString>("overridden");
        // Russian chooses the form by the last digits: 1 and 21 take the singular, 2 and 22 the
        // form for few, 5 the form for many. 11 ends in 1 but takes the form for many, so a rule
        // looking at the last digit alone fails on that row.
        QTest::newRow("1") << 1 << "1 файл мода Deep лежит"
                           << "перекрыт 1 файл";
        QTest::newRow("2") << 2 << "2 файла мода Deep лежат"
                           << "перекрыты 2 файла";
        QTest::newRow("5") << 5 << "5 файлов мода Deep лежат"
                           << "перекрыто 5 файлов";
        QTest::newRow("11") << 11 << "11 файлов мода Deep лежат"
                            << "перекрыто 11 файлов";
        QTest::newRow("21") << 21 << "21 файл мода Deep лежит"
                            << "перекрыт 21 файл";
        QTest::newRow("22") << 22 << "22 файла мода Deep лежат"
                            << "перекрыты 22 файла";
    }

    void countingTextsTakeTheRussianForms()
    {
        QFETCH(int, count);
        QFETCH(QString, misplaced);
        QFETCH(QString, overridden);
        // Deep's files end up in Mods/Deep/Deep/System, one level too low, and count as misplaced.
        // Hats and Caps hold the same file names in their own System, so one overrides the other
        // in count files.
        makeMod("Deep", "Deep/System", count);
        makeMod("Hats", "System", count);
        makeMod("Caps", "System", count);
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        launcher.loadMods();
        for (const char* mod : { "Deep", "Hats", "Caps" })
            launcher.setMod(mod, true);
        // The list must hold this one line, so Hats and Caps, unpacked properly, may add none. The
        // space inside the abbreviation is a no-break space and has to match exactly.
        QCOMPARE(launcher.modsNotice(),
            QStringList { misplaced
                + QStringLiteral(" не в папке игры (System, Maps и т.\u00A0д.): распакуйте мод так, чтобы эти папки "
                                 "оказались прямо в "
                                 "Mods/Deep") });
        QCOMPARE(overrideNote(launcher), overridden);

        // The command line reads the same game in English.
        LauncherResult cli = runLauncherWith({ { "--mods-check", gameURL().string() }, KELVANE_LAUNCHER_PATH, {},
            { { "LANGUAGE", "ru" }, { "LANG", "ru_RU.UTF-8" }, { "LC_ALL", std::nullopt } } });
        // LANGUAGE and LANG ask for Russian, yet the line stays English. English has two forms, so
        // 21 gives "21 files of Deep are" where the Russian window uses its singular.
        QCOMPARE(QString::fromStdString(cli.out),
            QStringLiteral("%1 of Deep %2 not in a game folder (System, Maps, ...): unpack the mod so these folders "
                           "are directly inside Mods/Deep\n")
                .arg(count == 1 ? "1 file" : QStringLiteral("%1 files").arg(count), count == 1 ? "is" : "are"));
    }

    // A status, a menu entry and a failure with the system's reason, each worded by the core.
    void theCoresTextsReachTheWindowInRussian()
    {
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        // init() left a game folder with nothing but empty System and Maps, which does not count
        // as installed.
        QCOMPARE(launcher.statusText(), QStringLiteral("Не установлена"));
        QCOMPARE(launcher.menuEntries().value(1).text, QStringLiteral("Открыть журналы"));

        makeMod("Hats", "System", 1);
        // A folder with something in it now stands where the mod list file belongs, so the save
        // that setMod makes below has to fail.
        std::filesystem::create_directories(modsIniURL() / "blocked");
        launcher.loadMods();
        launcher.setMod("Hats", true);
        // The same save is made directly to learn the system's reason, whose wording depends on
        // the machine. The window must translate the sentence around it and carry the reason over
        // unchanged.
        std::optional<Failure> english = saveEnabledMods(gameURL(), { "Hats" });
        QVERIFY(english);
        // An empty reason would let both comparisons below pass without showing that it is carried
        // along.
        QVERIFY(!english->reason.empty());
        QCOMPARE(QString::fromStdString(english->text),
            QStringLiteral("Could not save the mod list: %1").arg(QString::fromStdString(english->reason)));
        QCOMPARE(launcher.error(),
            std::optional(
                QStringLiteral("Не удалось сохранить список модов: %1").arg(QString::fromStdString(english->reason))));
    }
};

KELVANE_APP_TEST_MAIN(RussianLauncherTest)
#include "russian_launcher_test.moc"
