/*
 * Answers the launcher's desktop requests by several routes: questions, alerts and panels go to
 * m_dialogs, while paths and links go to the Trash or the desktop's opener. The file chooser runs
 * as a separate process: chooseItems starts it, blocks the window's input meanwhile and ends in
 * one finish step that lifts the block, clears m_chooser and passes on the items read from the
 * helper's output. m_chooser marks the one chooser that may be open, and the destructor ends it
 * without an answer.
 */
#include "app/qt_platform_services.h"

#include "app/qt_conversions.h"
#include "app/trash.h"
#include "choose/chooser_protocol.h"
#include "core/system/platform.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>

namespace kelvane {

namespace {

// The helper ships beside the executable that runs this code, whichever bundle the launcher serves.
QString chooserBesideExecutable()
{
    std::optional<std::filesystem::path> executable = platform::executablePath();
    return executable ? toQString(executable->parent_path() / chooser::programName) : QString();
}

// While the chooser is open the window takes no input, no drop and no close, as under a dialog of its own.
class InputBlock final : public QObject {
public:
    using QObject::QObject;

    // Returning true keeps an event from the window. Painting and other events that are not input
    // pass, so the window still redraws behind the chooser. Close and drag events are also
    // ignored, so their sender sees them refused.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Close:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            event->ignore();
            return true;
        case QEvent::ShortcutOverride:
            return true;
        default:
            return event->isInputEvent();
        }
    }
};

// The chosen items as the helper wrote them, one encoded URL a line; anything else it wrote is no item.
QList<QUrl> chosenItems(const QByteArray& output)
{
    QList<QUrl> items;
    for (const QByteArray& line : output.split('\n')) {
        QUrl item = QUrl::fromEncoded(line.trimmed(), QUrl::StrictMode);
        if (item.isValid() && item.isLocalFile())
            items << item;
    }
    return items;
}

} // namespace

void QtPlatformServices::confirm(const Confirmation& question, std::function<void(ConfirmationAnswer)> answered)
{
    m_dialogs.confirm(question, std::move(answered));
}

void QtPlatformServices::askText(const TextQuestion& question, std::function<void(std::optional<QString>)> answered)
{
    m_dialogs.askText(question, std::move(answered));
}

void QtPlatformServices::inform(const QString& message) { m_dialogs.inform(message); }

void QtPlatformServices::chooseItems(
    const QString& message, Choosable choosable, std::function<void(const QList<QUrl>&)> chosen)
{
    // A request made while a chooser is open gets an empty list, as if cancelled, before this call
    // returns.
    if (m_chooser) {
        chosen({});
        return;
    }
    m_chooser = new QProcess;
    QProcess* helper = m_chooser;
    // The desktop keeps the chooser above the window it names and hands the keyboard back to it after.
    QString owner;
    if (m_window && QGuiApplication::platformName() == QLatin1String("xcb"))
        owner = QString::number(m_window->winId());
    // The helper owns the block, so deleting a chooser still open in the destructor also frees the
    // window.
    QPointer<InputBlock> block = m_window ? new InputBlock(helper) : nullptr;
    if (block)
        m_window->installEventFilter(block);
    helper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    auto finish = [this, helper, block, chosen = std::move(chosen)](bool opened) {
        delete block;
        helper->disconnect();
        helper->deleteLater();
        // Cleared before the continuation runs, so that it can open another chooser at once.
        m_chooser = nullptr;
        if (!opened)
            inform(QCoreApplication::translate("kelvane::QtPlatformServices", "The file chooser could not be opened."));
        chosen(opened ? chosenItems(helper->readAllStandardOutput()) : QList<QUrl>());
    };
    QObject::connect(helper, &QProcess::finished, helper, [helper, finish](int code, QProcess::ExitStatus status) {
        finish(status == QProcess::NormalExit && code == 0);
    });
    // A helper that fails to start emits no finished signal, while a crash emits both, so only
    // FailedToStart is handled here and finish runs once.
    QObject::connect(helper, &QProcess::errorOccurred, helper, [finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(false);
    });
    helper->start(m_chooserProgram,
        { QString::fromLatin1(
              choosable == Choosable::FilesAndFolders ? chooser::itemsArgument : chooser::filesArgument),
            message, owner });
}

std::optional<QString> QtPlatformServices::moveToTrash(const QString& path) { return kelvane::moveToTrash(path); }

bool QtPlatformServices::open(const QUrl& location) { return QDesktopServices::openUrl(location); }

QtPlatformServices::QtPlatformServices()
    : QtPlatformServices(chooserBesideExecutable())
{
}

QtPlatformServices::QtPlatformServices(QString chooserProgram)
    : m_chooserProgram(std::move(chooserProgram))
{
    QObject::connect(&m_dialogs, &WindowDialogs::linkOpened, [this](const QUrl& link) { open(link); });
}

QtPlatformServices::~QtPlatformServices()
{
    if (!m_chooser)
        return;
    // Disconnected first, or killing the helper would run finish and call the continuation while
    // the services are being destroyed.
    m_chooser->disconnect();
    m_chooser->kill();
    m_chooser->waitForFinished();
    delete m_chooser;
}

void QtPlatformServices::about(const AboutPanel& panel) { m_dialogs.about(panel); }

void QtPlatformServices::releaseNotes(const ReleaseNotesPanel& panel, std::function<void(NotesChoice)> chosen)
{
    m_dialogs.releaseNotes(panel, std::move(chosen));
}

void QtPlatformServices::quit()
{
    // Queued, so the caller returns to the event loop before the application quits.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace kelvane
