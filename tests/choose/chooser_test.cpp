#include "choose/chooser.h"
#include "temporary_folder.h"

#include <QApplication>
#include <QListView>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

using namespace kelvane::chooser;
using namespace kelvane::testing;

class ChooserTest : public QObject {
    Q_OBJECT

private slots:
    // The game's chooser is Qt's own, the one that can take a folder and a file at once, in the window's
    // dark colours; Open takes whatever is selected.
    void theGamesChooserTakesFoldersAndFilesTogether()
    {
        TemporaryFolder folder;
        folder.folder("Game");
        folder.write("game.zip", "zip");
        std::unique_ptr<QFileDialog> dialog(makeChooser({ "items", "The game", "" }));
        QVERIFY(dialog);
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("The game"));
        QVERIFY(dialog->palette().color(QPalette::Window).lightness() < 40);
        QVERIFY(dialog->palette().color(QPalette::Text).lightness() > 200);
        dialog->setDirectory(QString::fromStdString(folder.path().string()));
        dialog->open();
        auto* list = dialog->findChild<QListView*>("listView");
        QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 2);
        list->selectAll();
        QMetaObject::invokeMethod(dialog.get(), "accept");
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QList<QUrl> chosen = dialog->selectedUrls();
        std::sort(chosen.begin(), chosen.end());
        QCOMPARE(chosen,
            (QList<QUrl> { QUrl::fromLocalFile(QString::fromStdString((folder / "Game").string())),
                QUrl::fromLocalFile(QString::fromStdString((folder / "game.zip").string())) }));
    }

    // The mods' chooser takes files and is the desktop's where it has one; both stay above the window
    // they are given.
    void theModsChooserTakesFilesAboveItsWindow()
    {
        QWindow window;
        window.create();
        std::unique_ptr<QFileDialog> dialog(makeChooser({ "files", "A mod", QString::number(window.winId()) }));
        QVERIFY(dialog);
        QVERIFY(!dialog->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
        // Offscreen has no foreign windows; the check on a real X server runs the helper itself.
        if (QGuiApplication::platformName() != u"offscreen")
            QCOMPARE(dialog->windowHandle()->transientParent()->winId(), window.winId());
    }

    void argumentsThatAskForNoChooser()
    {
        for (const QStringList& arguments : { QStringList {}, QStringList { "files", "A mod" },
                 QStringList { "folders", "A mod", "" }, QStringList { "files", "A mod", "", "extra" } })
            QVERIFY2(!makeChooser(arguments), qPrintable(arguments.join(u'|')));
    }
};

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ChooserTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "chooser_test.moc"
