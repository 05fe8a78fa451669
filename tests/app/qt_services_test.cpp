/*
 * Checks the Qt side of the platform services: panels shown in the window, the file chooser run as
 * a helper process, and opening folders and pages. Panels are driven without drawing them, by
 * reading panel() and calling answer() in turn. For the chooser a shell script takes the helper's
 * place and is held back by files, so a test can look at the window while the question is open and
 * then let the answer through. The order there is fixed: ask, wait for started(), look, call
 * answer(), then wait for the callback.
 */
#include "app/qt_platform_services.h"
#include "app_fixture.h"

#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <csignal>
#include <fstream>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

// A chooser helper that writes down its arguments, waits until the test lets it answer, and then writes
// the answer it was given.
class StandInChooser {
public:
    // The running number gives each helper a folder of its own, so two in the same TemporaryFolder
    // do not share their signal files.
    StandInChooser(const TemporaryFolder& folder, const std::string& answer)
        : m_folder(folder.folder("chooser-" + std::to_string(++made)))
    {
        m_program = m_folder / "choose";
        std::ofstream(m_folder / "answer") << answer;
        // The script names its files after its own path in $0: .pid and .arguments are written at
        // the start, and .go is what it waits for. The reply is read from a file, so its text
        // needs no quoting for the shell.
        std::ofstream(m_program) << "#!/bin/sh\n"
                                 << "echo $$ > \"$0.pid\"\n"
                                 << "printf '%s\\n' \"$@\" > \"$0.arguments\"\n"
                                 << "while [ ! -e \"$0.go\" ]; do sleep 0.02; done\n"
                                 << "cat \"$(dirname \"$0\")/answer\"\n";
        std::filesystem::permissions(m_program, std::filesystem::perms::owner_all);
    }

    QString program() const { return QString::fromStdString(m_program.string()); }
    // The script writes its process id before its arguments, so once this is true running() has a
    // number to look up.
    bool started() const { return std::filesystem::exists(m_program.string() + ".arguments"); }
    QStringList arguments() const
    {
        QFile file(program() + ".arguments");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        // printf ends each argument with a newline, so the split leaves one empty piece too many.
        // Only that one goes: "items", "The game" and an empty argument come back as three
        // entries.
        lines.removeLast();
        return lines;
    }
    // Creating the empty file is the whole signal; the script looks for it every 0.02 seconds.
    void answer() const { std::ofstream(m_program.string() + ".go"); }
    bool running() const
    {
        std::ifstream file(m_program.string() + ".pid");
        pid_t pid = 0;
        file >> pid;
        // Without the file the number stays 0, and kill with 0 would address the test's own
        // process group and succeed, hence the first check.
        return pid > 0 && ::kill(pid, 0) == 0;
    }

private:
    static inline int made = 0;
    std::filesystem::path m_folder;
    std::filesystem::path m_program;
};

// Counts the input that reaches it.
class CountingWindow final : public QWindow {
public:
    int inputs = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::Drop)
            ++inputs;
        // Counting changes nothing for the window, which still handles the event as usual.
        return QWindow::event(event);
    }
};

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
        // Set up before the first question, so that the panel it brings is counted too.
        QSignalSpy changes(&dialogs, &WindowDialogs::panelChanged);
        QList<ConfirmationAnswer> removeAnswers, resetAnswers;
        services.confirm({ "Remove game?", "Kept.", QStringLiteral("Also delete"), "Remove", "Cancel", "All gone." },
            [&](ConfirmationAnswer answer) { removeAnswers << answer; });
        // Leaves out the text for a ticked box, so checkedText falls back to the plain text below.
        services.confirm({ "Reset settings?", "Text.", std::nullopt, "Reset", "Cancel" },
            [&](ConfirmationAnswer answer) { resetAnswers << answer; });
        services.inform("Kelvane Launcher 2.1.0 is up to date.");
        // Three were asked but one change was reported: the other two wait for their turn.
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
        // Claims a tick although this question has no checkbox; the answer must arrive with
        // checked off.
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
        // Three panels appearing and the last one going make four; the stray answer adds none.
        QCOMPARE(changes.size(), 4);
    }

    // A question asked from an answer is the next panel, not lost behind the one that just went.
    void anAnswerMayAskAgain()
    {
        QtPlatformServices services;
        bool second = false;
        // The inner question is asked while the first is still being answered, so the first must
        // be out of the way before its callback runs.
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
        // The tags in the path must come through as plain characters, neither removed nor escaped.
        const QString credits = QStringLiteral("Kelvane runs Tamsin Vale (PC, 2001) from your own copy of the game. No "
                                               "game files are included. Game data: /home/<b>me</b>/Kelvane/Game");
        services.about({ "Kelvane Launcher", "2.1.0", credits });
        DialogPanel panel = services.dialogs().panel();
        QCOMPARE(panel.title, QStringLiteral("Kelvane Launcher"));
        QCOMPARE(panel.subtitle, QStringLiteral("Version 2.1.0"));
        QCOMPARE(panel.text, credits);
        QVERIFY(panel.withIcon && panel.cancelButton.isEmpty());
        // Closes the first panel, as the next one would otherwise wait behind it.
        services.dialogs().answer(true, false);
        // With no version number the subtitle is empty, not the word "Version" on its own.
        services.about({ "Kelvane Launcher", "", credits });
        QCOMPARE(services.dialogs().panel().subtitle, QString());
    }

    // The chooser opens in its helper, which is told what may be chosen and answers with the chosen
    // items' URLs; meanwhile the window takes no input and stays open, as under a dialog of its own.
    void theChooserRunsInItsHelperAndBlocksTheWindow()
    {
        TemporaryFolder folder;
        // Of the four lines, the two that are not file URLs are dropped and the other two keep
        // their order. The %20 stands for the space in the first path.
        StandInChooser helper(folder,
            "file:///games/Tamsin%20Vale\nnot a URL\nhttps://example.org/game.zip\n"
            "file:///games/game.zip\n");
        CountingWindow window;
        window.show();
        QtPlatformServices services(helper.program());
        services.setWindow(&window);
        // Being optional, it tells "not answered yet" from "answered with nothing".
        std::optional<QList<QUrl>> chosen;
        services.chooseItems("The game", Choosable::FilesAndFolders, [&](const QList<QUrl>& items) { chosen = items; });
        QTRY_VERIFY(helper.started());
        // The window this test runs on names no X11 window.
        QCOMPARE(helper.arguments(), (QStringList { "items", "The game", "" }));
        QTest::keyClick(&window, Qt::Key_Space);
        QTest::mouseClick(&window, Qt::LeftButton);
        QMimeData dropped;
        dropped.setUrls({ QUrl::fromLocalFile("/games/game.zip") });
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        // Sent straight to the window, so a refusal has to happen on the event's way to it, before
        // CountingWindow sees it.
        QCoreApplication::sendEvent(&window, &drop);
        QVERIFY(!drop.isAccepted());
        QVERIFY(!window.close());
        QCOMPARE(window.inputs, 0);
        QVERIFY(window.isVisible());
        QVERIFY(!chosen);

        helper.answer();
        QTRY_VERIFY(chosen.has_value());
        QCOMPARE(*chosen,
            (QList<QUrl> { QUrl::fromLocalFile("/games/Tamsin Vale"), QUrl::fromLocalFile("/games/game.zip") }));
        QCOMPARE(services.dialogs().panel().title, QString());
        // The same key that was held back before now arrives, so the block ends with the answer.
        QTest::keyClick(&window, Qt::Key_Space);
        QCOMPARE(window.inputs, 1);

        // An empty reply from a helper that ends normally is a cancelled choice: the callback gets
        // an empty list and no message appears.
        StandInChooser mods(folder, "");
        QtPlatformServices modServices(mods.program());
        chosen.reset();
        modServices.chooseItems("A mod", Choosable::Files, [&](const QList<QUrl>& items) { chosen = items; });
        QTRY_VERIFY(mods.started());
        QCOMPARE(mods.arguments().first(), QStringLiteral("files"));
        mods.answer();
        QTRY_VERIFY(chosen.has_value());
        QVERIFY(chosen->isEmpty());
        QCOMPARE(modServices.dialogs().panel().title, QString());
    }

    // A chooser that cannot be opened says so and chooses nothing; one still open when the window goes
    // ends with it, unanswered.
    void aChooserThatFailsOrOutlivesTheWindow()
    {
        // The first program cannot be started at all; the second starts but ends with a failure
        // code. Both must answer with nothing and show the message.
        for (QString program : { QStringLiteral("/nonexistent/kelvane-choose"), QStringLiteral("/bin/false") }) {
            QtPlatformServices services(program);
            std::optional<QList<QUrl>> chosen;
            services.chooseItems(
                "The game", Choosable::FilesAndFolders, [&](const QList<QUrl>& items) { chosen = items; });
            QTRY_VERIFY(chosen.has_value());
            QVERIFY(chosen->isEmpty());
            QCOMPARE(services.dialogs().panel().title, QStringLiteral("The file chooser could not be opened."));
        }

        TemporaryFolder folder;
        StandInChooser helper(folder, "file:///games/game.zip\n");
        bool answered = false;
        {
            QtPlatformServices services(helper.program());
            services.chooseItems("The game", Choosable::FilesAndFolders, [&](const QList<QUrl>&) { answered = true; });
            // The helper has to be running before the services go, or there would be nothing left
            // to end.
            QTRY_VERIFY(helper.started());
        }
        // Gives a late callback the chance to show itself.
        QTest::qWait(50);
        QVERIFY(!answered);
        // A child that was killed but not yet waited for still counts as existing, so the services
        // must also have collected it.
        QVERIFY(!helper.running());
    }

    // A desktop without an opener on the path (no xdg-open, no browser named) takes neither a folder nor a
    // page, and says so to the launcher rather than only on standard error.
    void openingWithoutAnOpenerFails()
    {
        TemporaryFolder emptyPath;
        QByteArray path = qgetenv("PATH");
        // An empty folder as the whole search path hides whatever openers the machine has.
        qputenv("PATH", QByteArray::fromStdString(emptyPath.path().string()));
        qunsetenv("DEFAULT_BROWSER");
        QtPlatformServices services;
        bool folderOpened = services.open(QUrl::fromLocalFile(QString::fromStdString(emptyPath.path().string())));
        bool pageOpened = services.open(QUrl("https://example.org/releases/2.0.0"));
        // Put back before the checks, because a failing check leaves the function at once and
        // later tests would inherit the empty path.
        qputenv("PATH", path);
        QVERIFY(!folderOpened);
        QVERIFY(!pageOpened);
    }
};

int main(int argc, char** argv)
{
    kelvane::testing::testHome();
    // Windows and event delivery need the application object, so it is built before the test
    // object and outlives it.
    QGuiApplication application(argc, argv);
    QtServicesTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "qt_services_test.moc"
