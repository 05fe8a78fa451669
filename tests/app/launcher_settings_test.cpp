#include "app/launcher_settings.h"
#include "app_fixture.h"

#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <functional>
#include <unistd.h>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

using Fixture = std::function<void(const std::filesystem::path& file)>;

void writeFile(const std::filesystem::path& file, std::string_view contents)
{
    std::filesystem::create_directories(file.parent_path());
    writeText(file, std::string(contents));
}

// What a store made afresh on the file reads, as one comparable line. Read as the next start reads it:
// through a name this process has not read before, as Qt keeps what it parsed of a file and gives it again
// for a file of the same size and time, which a file replaced within one tick of the clock can have. A
// missing file or a folder has no second name, and reads as missing.
QString readBack(const std::filesystem::path& file)
{
    static int reads = 0;
    const std::filesystem::path name = file.parent_path() / ("read-back-" + std::to_string(++reads));
    std::error_code error;
    std::filesystem::create_hard_link(file, name, error);
    LauncherSettings settings(name);
    std::filesystem::remove(name, error);
    return QStringLiteral("automatic=%1 skipped=%2")
        .arg(settings.automaticChecks() ? "on" : "off", settings.skippedVersion().value_or("-"));
}

} // namespace

// Lets a std::function be a column of the test data, so that QFETCH can hand it to the case.
Q_DECLARE_METATYPE(Fixture)

class LauncherSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void whatIsReadAndWhatAChangeLeaves_data()
    {
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<QString>("read");
        QTest::addColumn<bool>("saved");

        const QString defaults = QStringLiteral("automatic=on skipped=-");
        QTest::newRow("missing") << Fixture([](auto&) {}) << defaults << true;
        // The case makes the folder before it calls the fixture, so this row takes the still empty
        // folder away again, and saving has to create it.
        QTest::newRow("in a folder not made yet")
            << Fixture([](auto& file) { std::filesystem::remove(file.parent_path()); }) << defaults << true;
        QTest::newRow("stored choices") << Fixture(
            [](auto& file) { writeFile(file, "[updates]\nautomaticChecks=false\nskippedVersion=2.1.0\n"); })
                                        << QStringLiteral("automatic=off skipped=2.1.0") << true;
        QTest::newRow("empty") << Fixture([](auto& file) { writeFile(file, ""); }) << defaults << true;
        QTest::newRow("values of the wrong kind")
            << Fixture([](auto& file) { writeFile(file, "[updates]\nautomaticChecks=banana\nskippedVersion=\n"); })
            << defaults << true;
        QTest::newRow("garbage") << Fixture([](auto& file) {
            using namespace std::string_literals;
            // The s suffix keeps the length of the literal. Without it the text would end at its
            // leading zero byte and the file would be empty.
            writeFile(file, "\0\xff\xfe garbage [[[ \n==\n\x01automaticChecks=false"s);
        }) << defaults << true;
        // "fa" is not a usable value and falls back to on, while the complete line before it is
        // still read.
        QTest::newRow("cut short") << Fixture(
            [](auto& file) { writeFile(file, "[updates]\nskippedVersion=2.1.0\nautomaticChecks=fa"); })
                                   << QStringLiteral("automatic=on skipped=2.1.0") << true;
        // Readable by no one, root included.
        QTest::newRow("unreadable: a link to itself") << Fixture([](auto& file) {
            std::filesystem::create_directories(file.parent_path());
            // The link names itself, so opening it fails for want of a real target, whatever
            // rights the user has.
            std::filesystem::create_symlink(file.filename(), file);
        }) << defaults << true;
        // Permission bits do not stop root, who would read the stored false and not get the
        // defaults.
        if (::geteuid() != 0) {
            QTest::newRow("unreadable: no read right") << Fixture([](auto& file) {
                writeFile(file, "[updates]\nautomaticChecks=false\n");
                std::filesystem::permissions(file, std::filesystem::perms::none);
            }) << defaults << true;
        }
        // Writing "kept" makes Launcher.conf a folder with something in it, which a renamed file
        // cannot replace. This is the one row where saving fails.
        QTest::newRow("a folder in its place")
            << Fixture([](auto& file) { writeFile(file / "kept", "the user's"); }) << defaults << false;
    }

    void whatIsReadAndWhatAChangeLeaves()
    {
        QFETCH(Fixture, fixture);
        QFETCH(QString, read);
        QFETCH(bool, saved);
        TemporaryFolder root;
        const std::filesystem::path file = root / "Kelvane" / "Launcher.conf";
        std::filesystem::create_directories(file.parent_path());
        fixture(file);

        QCOMPARE(readBack(file), read);

        LauncherSettings settings(file);
        std::optional<QString> failure = settings.setSkippedVersion(QStringLiteral("3.0.0"));
        // The store holds the new choice in memory whether or not it could be saved.
        QCOMPARE(settings.skippedVersion(), std::optional<QString>(QStringLiteral("3.0.0")));
        if (!saved) {
            QVERIFY(failure);
            QVERIFY2(failure->startsWith("Could not save the launcher's settings in "), qPrintable(*failure));
            QCOMPARE(readText(file / "kept"), std::string("the user's"));
        } else {
            QVERIFY2(!failure, qPrintable(failure.value_or("")));
            // Only the skipped part may change: "automatic=off skipped=2.1.0" has to become
            // "automatic=off skipped=3.0.0", so saving one setting must not lose the other.
            QCOMPARE(readBack(file), read.replace(QRegularExpression("skipped=.*"), "skipped=3.0.0"));
            QVERIFY(!settings.setAutomaticChecks(false));
            QCOMPARE(readBack(file), QStringLiteral("automatic=off skipped=3.0.0"));
            QVERIFY(!settings.setSkippedVersion(std::nullopt));
            QCOMPARE(readBack(file), QStringLiteral("automatic=off skipped=-"));
            // Only the choices are there, and the file is a plain one the next start can read.
            QSettings stored(QString::fromStdString(file.string()), QSettings::IniFormat);
            // Clearing the skipped version removes its key instead of storing an empty value.
            QCOMPARE(stored.allKeys(), QStringList { "updates/automaticChecks" });
            // symlink_status does not follow links, so in the row with the self-link this shows
            // that the link itself was replaced by a file.
            QVERIFY(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
        }
        // The new file is written beside the old one and renamed; nothing of it stays behind.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
            names.push_back(entry.path().filename().string());
        QCOMPARE(names, std::vector<std::string> { "Launcher.conf" });
    }

    // The user's store follows the XDG rules of the data folders: an unset, empty or relative variable
    // counts as unset.
    void theUsersStoreIsInTheXdgConfigFolder()
    {
        TemporaryFolder config;
        const std::filesystem::path fallback = testHome() / ".config" / "Kelvane" / "Launcher.conf";
        // A null QByteArray stands for an unset variable and "" for one that is set but empty.
        // Only the last value, an absolute path, may move the file away from the fallback.
        for (const QByteArray& value : { QByteArray(), QByteArray(""), QByteArray("relative/config"),
                 QByteArray::fromStdString(config.path().string()) }) {
            if (value.isNull())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", value);
            const std::filesystem::path expected
                = value.startsWith('/') ? config / "Kelvane" / "Launcher.conf" : fallback;
            // The first three values share the fallback file. Without this, the second turn would
            // read the false saved by the first and fail the check for the default.
            std::filesystem::remove(expected);
            LauncherSettings settings;
            QVERIFY(settings.automaticChecks());
            QVERIFY(!settings.setAutomaticChecks(false));
            QVERIFY2(std::filesystem::exists(expected), expected.c_str());
            QVERIFY(!LauncherSettings().automaticChecks());
        }
        qunsetenv("XDG_CONFIG_HOME");
    }
};

KELVANE_APP_TEST_MAIN(LauncherSettingsTest)

#include "launcher_settings_test.moc"
