/*
 * Builds one Launcher on a small game folder, puts it before a QML engine and compares what
 * expressions and bindings give back. The set-up writes the files first, then loads the mods and
 * makes the launcher a root context property, which evaluate() reads. The last test also hands the
 * same launcher to a component, so calls made through evaluate() must show up in that component's
 * rows and bindings. The slots share launcher, bundle and engine and run in declaration order: the
 * value rows expect the untouched state, and later tests change the bundle's version and then the
 * mod list.
 */
#include "app/launcher.h"
#include "app_fixture.h"
#include "core/game/locations.h"
#include "recording_services.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// The QML module is linked in statically, so its plugin has to be named here for "import Kelvane"
// to find its types.
Q_IMPORT_QML_PLUGIN(KelvanePlugin)

using namespace kelvane;
using namespace kelvane::testing;

namespace {

// What a view would hold: the launcher as its typed property, bindings to it and one delegate per mod row,
// reading the roles by name (through model., as an Item has an enabled of its own).
const char* const view = R"(
import QtQuick
import Kelvane
Item {
    required property Launcher launcher
    property string labels: launcher.startMapLabels.join("|")
    property int switchedOn: launcher.modList.enabledCount
    property bool supportedChip: launcher.editionChip.tone === Tone.Gold && launcher.statusTone === Tone.Green
    Repeater {
        id: rows
        model: launcher.modList
        delegate: Item { objectName: [model.name, model.enabled, model.missing, model.position].join(" ") }
    }
    function rowTexts() {
        let texts = [];
        for (let row = 0; row < rows.count; ++row)
            texts.push(rows.itemAt(row).objectName);
        return texts.join("|");
    }
}
)";

QString fileLink(const std::filesystem::path& path)
{
    return QUrl::fromLocalFile(QString::fromStdString(path.string())).toString();
}

} // namespace

// The values the window binds to, read through QML as the window reads them, with the types the window's
// QML module registers.
class LauncherQmlTest : public QObject {
    Q_OBJECT

private:
    // Evaluates in the root context, where the name launcher is known. An expression with an error
    // logs it and gives an invalid value, whose text is empty. Calls that return nothing are
    // written as "call, true", so they give true only if the call raised no error.
    QVariant evaluate(const QString& expression)
    {
        QQmlExpression reading(m_engine->rootContext(), nullptr, expression);
        QVariant value = reading.evaluate();
        if (reading.hasError())
            qWarning() << reading.error().toString();
        return value;
    }

    // Members are destroyed in reverse order, so the engine goes before the launcher it refers to,
    // and the launcher before the bundle and the services it was built with.
    RecordingServices m_services;
    std::unique_ptr<TestBundle> m_bundle;
    std::unique_ptr<Launcher> m_launcher;
    std::unique_ptr<QQmlEngine> m_engine;

private slots:
    void initTestCase()
    {
        // The edition line splits at its second colon-free part: "UK 1.1" becomes the chip's name
        // and "supported" its word.
        writeText(gameURL() / ".kv1-installed", "edition=UK 1.1: supported\n");
        // One joystick line and one keyboard line, so the gamepad count below must be 1 and not 2.
        writeText(settingsURL() / "DefUser.ini", "[Engine.Input]\nJoyX=Axis aStrafe\njump=Space\n");
        for (const char* folder : { "Maps", "System" })
            std::filesystem::create_directories(gameURL() / folder);
        for (const char* mod : { "Hats", "Deep" })
            std::filesystem::create_directories(gameURL() / "Mods" / mod / "System");
        // Hats has the one map in the set-up. It gives a start map label only once Hats is
        // switched on.
        writeText(gameURL() / "Mods" / "Hats" / "Maps" / "Tower.unr", "map");
        writeText(gameURL() / "Mods" / "Deep" / "System" / "Deep.u", "code");
        // Gone is switched on but has no folder, Deep is switched on and present, and Hats is
        // present but not listed, so it is off. The order of the lines is the order of the mods.
        writeText(modsIniURL(), "[Mods]\nEnabled=Gone\nEnabled=Deep\n");
        m_bundle = std::make_unique<TestBundle>("2.1.0");
        m_launcher = std::make_unique<Launcher>(m_services, m_bundle->path());
        m_launcher->loadMods();
        m_engine = std::make_unique<QQmlEngine>();
        // The module's files are compiled into the program's resources, and the engine looks for
        // imports below this path.
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The context keeps a plain pointer to the launcher and does not own it.
        m_engine->rootContext()->setContextProperty("launcher", m_launcher.get());
    }

    void cleanupTestCase()
    {
        // The engine's context still points at the launcher, so the engine has to go first.
        m_engine.reset();
        m_launcher.reset();
    }

    void valuesAreReachable_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("value");
        QTest::newRow("savesURL") << "launcher.savesURL" << fileLink(savesURL());
        QTest::newRow("logsURL") << "launcher.logsURL" << fileLink(logsURL());
        QTest::newRow("modsURL") << "launcher.modsURL" << fileLink(modsURL());
        QTest::newRow("headerTitle") << "launcher.headerTitle()"
                                     << "Kelvane 2.1.0";
        QTest::newRow("stepTexts") << "launcher.stepTexts.join('|')"
                                   << "Looking for the game|Unpacking|Checking the game files|Copying game data";
        QTest::newRow("gameTitle of the edition") << "launcher.gameTitle(launcher.edition)"
                                                  << "Tamsin Vale and the Hollow Crown";
        QTest::newRow("gameTitle of text") << "launcher.gameTitle('US 1.53')"
                                           << "Tamsin Vale and the Sunken Crown";
        // QML may pass a missing edition as null or as undefined. Both must give the title without
        // a subtitle.
        QTest::newRow("gameTitle of null") << "launcher.gameTitle(null)"
                                           << "Tamsin Vale";
        QTest::newRow("gameTitle of undefined") << "launcher.gameTitle(undefined)"
                                                << "Tamsin Vale";
        QTest::newRow("credits")
            << "launcher.credits()"
            << "Kelvane runs Tamsin Vale and the Hollow Crown (PC, 2001) from your own copy of the "
               "game. No game files are included. Game data: "
                + QString::fromStdString(gameURL().string());
        QTest::newRow("gamepadBindings") << "launcher.gamepadBindings()"
                                         << "1";
        // No labels yet: Gone has no folder, Deep has no map, and Hats, which has one, is off.
        QTest::newRow("startMapLabels") << "launcher.startMapLabels.length"
                                        << "0";
        // The missing mod counts too, as it is still switched on: Gone and Deep make 2.
        QTest::newRow("modList count") << "launcher.modList.enabledCount"
                                       << "2";
        QTest::newRow("editionChip") << "[launcher.editionChip.name, launcher.editionChip.word].join('|')"
                                     << "UK 1.1|supported";
        QTest::newRow("has values") << "[launcher.hasEdition, launcher.hasError, launcher.hasNewer].join(' ')"
                                    << "true false false";
        // No install has been started, so all four phases carry the same circle.
        QTest::newRow("phases") << "launcher.phases.map(phase => phase.symbol + ' ' + phase.text).join('|')"
                                << "circle Looking for the game|circle Unpacking|circle Checking the game files|"
                                   "circle Copying game data";
        QTest::newRow("menu") << "launcher.menuEntries().map(entry => entry.divider ? '-' : entry.key).join(' ')"
                              << "saves logs resetSettings resetPad removeGame - checkForUpdates automaticChecks about";
        // The value ends in a space because the download's text is empty while none is running.
        QTest::newRow("download") << "launcher.updateDownload.cancellable + ' ' + launcher.updateDownload.text"
                                  << "false ";
        QTest::newRow("addModHelp") << "launcher.addModHelp"
                                    << "Unpack a mod's .zip or .7z archive into the Mods folder";
        // Switched-on mods come first in the order of the file, then the one that is off.
        QTest::newRow("mods field") << "launcher.mods.map(mod => mod.name).join(' ')"
                                    << "Gone Deep Hats";
    }

    void valuesAreReachable()
    {
        QFETCH(QString, expression);
        QFETCH(QString, value);
        QCOMPARE(evaluate(expression).toString(), value);
    }

    // A bundle replaced while the launcher runs shows its own version.
    void theVersionIsReadWhenAsked()
    {
        // The launcher is not built again, so the new version can appear only if the call reads
        // the file anew.
        writeText(m_bundle->path() / "Contents" / "Info.plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>KelvaneVersion</key><string>2.2.0</string>"
            "</dict></plist>");
        QCOMPARE(evaluate("launcher.headerTitle()").toString(), QStringLiteral("Kelvane 2.2.0"));
        // Without the file the title drops the version. The file is not put back, so tests placed
        // after this one see a bundle without a version.
        std::filesystem::remove(m_bundle->path() / "Contents" / "Info.plist");
        QCOMPARE(evaluate("launcher.headerTitle()").toString(), QStringLiteral("Kelvane"));
    }

    // The window's launcher is the only one: QML names the type but cannot make another.
    void theLauncherIsNotMadeByQml()
    {
        QQmlComponent component(m_engine.get());
        component.setData("import Kelvane\nLauncher {}", QUrl("qrc:/Second.qml"));
        std::unique_ptr<QObject> second(component.create());
        // The type can be named but not created from QML, so create() gives null and the reason
        // lands in the component's error text.
        QVERIFY(!second);
        QVERIFY2(component.errorString().contains("The window's launcher is made by the application."),
            qPrintable(component.errorString()));
    }

    // Each step starts from the state the step before it left, so they cannot be reordered. The
    // first comparison also needs the mod list as the set-up wrote it, so no earlier test may
    // switch or move a mod.
    void rowsAndBindingsFollowTheLauncher()
    {
        QQmlComponent component(m_engine.get());
        component.setData(view, QUrl("qrc:/View.qml"));
        // The view declares launcher as a required property, so it has to be passed at creation:
        // setting it afterwards would be too late and creation would fail.
        std::unique_ptr<QObject> root(
            component.createWithInitialProperties({ { "launcher", QVariant::fromValue(m_launcher.get()) } }));
        QVERIFY2(root, qPrintable(component.errorString()));
        // Reads the texts from the delegates, not from the model, so a change the model does not
        // announce leaves old rows here. A function written in QML without types returns a
        // QVariant.
        auto rowTexts = [&] {
            QVariant texts;
            QMetaObject::invokeMethod(root.get(), "rowTexts", Q_RETURN_ARG(QVariant, texts));
            return texts.toString();
        };
        // Each row reads name, enabled, missing, position. A mod that is off has position -1.
        QCOMPARE(rowTexts(), QStringLiteral("Gone true true 0|Deep true false 1|Hats false false -1"));
        QCOMPARE(root->property("switchedOn").toInt(), 2);
        QVERIFY(root->property("supportedChip").toBool());

        // A switched-on mod whose folder is gone offers no maps, so it goes off first.
        QVERIFY(evaluate("launcher.setMod('Gone', false), true").toBool());
        // Gone keeps its row although it is off and missing, and Deep moves up from position 1 to
        // 0.
        QCOMPARE(rowTexts(), QStringLiteral("Deep true false 0|Gone false true -1|Hats false false -1"));
        // A mod switched on goes behind those already on, so Hats gets position 1 after Deep.
        QVERIFY(evaluate("launcher.setMod('Hats', true), true").toBool());
        QCOMPARE(rowTexts(), QStringLiteral("Deep true false 0|Hats true false 1|Gone false true -1"));
        // The label comes through the view's own binding, so the launcher must have announced the
        // change of maps.
        QCOMPARE(root->property("labels").toString(), QStringLiteral("Tower"));
        // Still 2, as Gone went off and Hats came on.
        QCOMPARE(root->property("switchedOn").toInt(), 2);
        // The step of -1 moves Hats one place up, ahead of Deep.
        QVERIFY(evaluate("launcher.moveMod('Hats', -1), true").toBool());
        QCOMPARE(rowTexts(), QStringLiteral("Hats true false 0|Deep true false 1|Gone false true -1"));

        // The rows' own actions, as a delegate calls them.
        QVERIFY(evaluate("launcher.modList.moveDown(0), true").toBool());
        // The model's actions take a row index, not a name. Row 0 was Hats, so moving it down
        // undoes the move before.
        QCOMPARE(rowTexts(), QStringLiteral("Deep true false 0|Hats true false 1|Gone false true -1"));
        // Row 2 is Gone. It can be switched on although its folder is missing, and takes the last
        // position, 2.
        QVERIFY(evaluate("launcher.modList.switchMod(2, true), true").toBool());
        QCOMPARE(rowTexts(), QStringLiteral("Deep true false 0|Hats true false 1|Gone true true 2"));
        // No save was called for: the switches and moves wrote the file themselves, one line per
        // mod in the order of the rows.
        QCOMPARE(readText(modsIniURL()), std::string("[Mods]\nEnabled=Deep\nEnabled=Hats\nEnabled=Gone\n"));
    }
};

// Written out because testHome() has to be called before the application exists, which the usual
// test macro leaves no place for. The test object is created after the application and so
// destroyed before it.
int main(int argc, char** argv)
{
    kelvane::testing::testHome();
    QGuiApplication application(argc, argv);
    LauncherQmlTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "launcher_qml_test.moc"
