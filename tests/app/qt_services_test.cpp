#include "app/qt_platform_services.h"
#include "app_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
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
    void aboutPanelShowsItsTextsAsTheyAre()
    {
        QtPlatformServices services;
        QStringList labels;
        QString title;
        whenShown([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            QVERIFY(box);
            title = box->windowTitle();
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (!label->text().isEmpty()) {
                    QCOMPARE(label->textFormat(), Qt::PlainText);
                    labels << label->text();
                }
            }
            box->close();
        });
        const QString credits = QStringLiteral("Kelvane runs Tamsin Vale (PC, 2001) from your own copy of the game. No "
                                               "game files are included. Game data: /home/<b>me</b>/Kelvane/Game");
        services.about({ "Kelvane Launcher", "2.1.0", credits });
        QCOMPARE(title, QStringLiteral("About Kelvane Launcher"));
        QVERIFY(labels.contains(QStringLiteral("Kelvane Launcher\nVersion 2.1.0")));
        QVERIFY(labels.contains(credits));
    }

    void confirmationWithACheckbox()
    {
        QtPlatformServices services;
        QString title, text, checkboxText;
        QStringList buttons;
        whenShown([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            QVERIFY(box);
            title = box->text();
            text = box->informativeText();
            checkboxText = box->checkBox() ? box->checkBox()->text() : QString();
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            QCOMPARE(box->defaultButton()->text(), QStringLiteral("Remove"));
            box->checkBox()->setChecked(true);
            box->defaultButton()->click();
        });
        ConfirmationAnswer answer
            = services.confirm({ "Remove game?", "Really.", QStringLiteral("Also delete"), "Remove", "Cancel" });
        QVERIFY(answer.confirmed && answer.checked);
        QCOMPARE(title, QStringLiteral("Remove game?"));
        QCOMPARE(text, QStringLiteral("Really."));
        QCOMPARE(checkboxText, QStringLiteral("Also delete"));
        buttons.sort();
        QCOMPARE(buttons, (QStringList { "Cancel", "Remove" }));

        whenShown([](QWidget* widget) { qobject_cast<QMessageBox*>(widget)->reject(); });
        answer = services.confirm({ "Reset settings?", "Text.", std::nullopt, "Reset", "Cancel" });
        QVERIFY(!answer.confirmed && !answer.checked);
    }

    void thePanelTakesFoldersAndFilesTogether()
    {
        TemporaryFolder folder;
        folder.folder("Game");
        folder.write("game.zip", "zip");
        QtPlatformServices services;
        whenShown([&](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            QVERIFY(dialog);
            dialog->setDirectory(QString::fromStdString(folder.path().string()));
            auto* list = dialog->findChild<QListView*>("listView");
            QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 2);
            list->selectAll();
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QList<QUrl> chosen = services.chooseItems("The game");
        std::sort(chosen.begin(), chosen.end());
        QCOMPARE(chosen,
            (QList<QUrl> { QUrl::fromLocalFile(QString::fromStdString((folder / "Game").string())),
                QUrl::fromLocalFile(QString::fromStdString((folder / "game.zip").string())) }));

        whenShown([](QWidget* widget) { qobject_cast<QFileDialog*>(widget)->reject(); });
        QVERIFY(services.chooseItems("The game").isEmpty());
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
