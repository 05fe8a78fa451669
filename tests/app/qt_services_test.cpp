#include "app/qt_platform_services.h"
#include "app_fixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QListView>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>
#include <functional>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

// Acts on the modal dialog once it is up, as a user would.
void whenShown(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start(20);
}

} // namespace

class QtServicesTest : public QObject {
    Q_OBJECT

private slots:
    // The window's panels come one at a time in the order asked for; each answer reaches its own
    // question once, and a checkbox that was not offered is never reported ticked.
    void panelsAreAnsweredInTurn()
    {
        QtPlatformServices services;
        WindowDialogs& dialogs = services.dialogs();
        QSignalSpy changes(&dialogs, &WindowDialogs::panelChanged);
        QList<ConfirmationAnswer> removeAnswers, resetAnswers;
        services.confirm({ "Remove game?", "Kept.", QStringLiteral("Also delete"), "Remove", "Cancel", "All gone." },
            [&](ConfirmationAnswer answer) { removeAnswers << answer; });
        services.confirm({ "Reset settings?", "Text.", std::nullopt, "Reset", "Cancel" },
            [&](ConfirmationAnswer answer) { resetAnswers << answer; });
        services.inform("Kelvane Launcher 2.1.0 is up to date.");
        QCOMPARE(changes.size(), 1);

        DialogPanel remove = dialogs.panel();
        QVERIFY(remove.shown);
        QCOMPARE(remove.title, QStringLiteral("Remove game?"));
        QCOMPARE(remove.text, QStringLiteral("Kept."));
        QCOMPARE(remove.checkedText, QStringLiteral("All gone."));
        QCOMPARE(remove.checkbox, QStringLiteral("Also delete"));
        QCOMPARE(remove.confirmButton, QStringLiteral("Remove"));
        QCOMPARE(remove.cancelButton, QStringLiteral("Cancel"));
        QVERIFY(remove.cancelWhenChecked);
        dialogs.answer(true, true);
        QCOMPARE(removeAnswers.size(), 1);
        QVERIFY(removeAnswers[0].confirmed && removeAnswers[0].checked);

        DialogPanel reset = dialogs.panel();
        QCOMPARE(reset.title, QStringLiteral("Reset settings?"));
        QCOMPARE(reset.checkedText, QStringLiteral("Text."));
        QVERIFY(reset.checkbox.isEmpty() && !reset.cancelWhenChecked);
        dialogs.answer(true, true);
        QCOMPARE(resetAnswers.size(), 1);
        QVERIFY(resetAnswers[0].confirmed && !resetAnswers[0].checked);

        DialogPanel alert = dialogs.panel();
        QCOMPARE(alert.title, QStringLiteral("Kelvane Launcher 2.1.0 is up to date."));
        QCOMPARE(alert.confirmButton, QStringLiteral("OK"));
        QVERIFY(alert.cancelButton.isEmpty());
        dialogs.answer(false, false);
        QVERIFY(!dialogs.panel().shown);
        // A stray answer with nothing shown reaches no one.
        dialogs.answer(true, false);
        QCOMPARE(removeAnswers.size() + resetAnswers.size(), 2);
        QCOMPARE(changes.size(), 4);
    }

    // A question asked from an answer is the next panel, not lost behind the one that just went.
    void anAnswerMayAskAgain()
    {
        QtPlatformServices services;
        bool second = false;
        services.confirm({ "First?", "", std::nullopt, "Yes", "No" }, [&](ConfirmationAnswer) {
            services.confirm({ "Second?", "", std::nullopt, "Yes", "No" },
                [&](ConfirmationAnswer answer) { second = answer.confirmed; });
        });
        services.dialogs().answer(true, false);
        QCOMPARE(services.dialogs().panel().title, QStringLiteral("Second?"));
        services.dialogs().answer(true, false);
        QVERIFY(second);
    }

    void aboutPanelShowsItsTextsAsTheyAre()
    {
        QtPlatformServices services;
        const QString credits = QStringLiteral("Kelvane runs Tamsin Vale (PC, 2001) from your own copy of the game. No "
                                               "game files are included. Game data: /home/<b>me</b>/Kelvane/Game");
        services.about({ "Kelvane Launcher", "2.1.0", credits });
        DialogPanel panel = services.dialogs().panel();
        QCOMPARE(panel.title, QStringLiteral("Kelvane Launcher"));
        QCOMPARE(panel.subtitle, QStringLiteral("Version 2.1.0"));
        QCOMPARE(panel.text, credits);
        QVERIFY(panel.withIcon && panel.cancelButton.isEmpty());
        services.dialogs().answer(true, false);
        services.about({ "Kelvane Launcher", "", credits });
        QCOMPARE(services.dialogs().panel().subtitle, QString());
    }

    // The game's chooser is Qt's own, the one that can take a folder and a file at once, in the window's
    // dark colours and kept above the window; the mods' takes files and is the desktop's where it has one.
    void theGamesChooserTakesFoldersAndFilesTogether()
    {
        TemporaryFolder folder;
        folder.folder("Game");
        folder.write("game.zip", "zip");
        QWindow window;
        QtPlatformServices services;
        services.setWindow(&window);
        whenShown([&](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            QVERIFY(dialog);
            QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
            QCOMPARE(dialog->windowHandle()->transientParent(), &window);
            QVERIFY(dialog->palette().color(QPalette::Window).lightness() < 40);
            QVERIFY(dialog->palette().color(QPalette::Text).lightness() > 200);
            dialog->setDirectory(QString::fromStdString(folder.path().string()));
            auto* list = dialog->findChild<QListView*>("listView");
            QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 2);
            list->selectAll();
            QMetaObject::invokeMethod(dialog, "accept");
        });
        std::optional<QList<QUrl>> chosen;
        services.chooseItems("The game", Choosable::FilesAndFolders, [&](const QList<QUrl>& items) { chosen = items; });
        QTRY_VERIFY(chosen.has_value());
        std::sort(chosen->begin(), chosen->end());
        QCOMPARE(*chosen,
            (QList<QUrl> { QUrl::fromLocalFile(QString::fromStdString((folder / "Game").string())),
                QUrl::fromLocalFile(QString::fromStdString((folder / "game.zip").string())) }));

        chosen.reset();
        whenShown([](QWidget* widget) { qobject_cast<QFileDialog*>(widget)->reject(); });
        services.chooseItems("The game", Choosable::FilesAndFolders, [&](const QList<QUrl>& items) { chosen = items; });
        QTRY_VERIFY(chosen.has_value());
        QVERIFY(chosen->isEmpty());
    }

    void theModsChooserTakesFiles()
    {
        QWindow window;
        QtPlatformServices services;
        services.setWindow(&window);
        whenShown([&](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            QVERIFY(dialog);
            QVERIFY(!dialog->testOption(QFileDialog::DontUseNativeDialog));
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
            QCOMPARE(dialog->windowHandle()->transientParent(), &window);
            dialog->reject();
        });
        std::optional<QList<QUrl>> chosen;
        services.chooseItems("A mod", Choosable::Files, [&](const QList<QUrl>& items) { chosen = items; });
        QTRY_VERIFY(chosen.has_value());
        QVERIFY(chosen->isEmpty());
    }

    // A desktop without an opener on the path (no xdg-open, no browser named) takes neither a folder nor a
    // page, and says so to the launcher rather than only on standard error.
    void openingWithoutAnOpenerFails()
    {
        TemporaryFolder emptyPath;
        QByteArray path = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(emptyPath.path().string()));
        qunsetenv("DEFAULT_BROWSER");
        QtPlatformServices services;
        bool folderOpened = services.open(QUrl::fromLocalFile(QString::fromStdString(emptyPath.path().string())));
        bool pageOpened = services.open(QUrl("https://example.org/releases/2.0.0"));
        qputenv("PATH", path);
        QVERIFY(!folderOpened);
        QVERIFY(!pageOpened);
    }
};

int main(int argc, char** argv)
{
    kelvane::testing::testHome();
    QApplication application(argc, argv);
    QtServicesTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "qt_services_test.moc"
