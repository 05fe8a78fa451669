#include "app/qt_platform_services.h"

#include "app/trash.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>

namespace kelvane {

namespace {

// Qt's file dialogs pick files or folders, never both, and so do the desktops' choosers. This one shows
// both and, when Open is pressed, takes whatever is selected (a double click still opens a folder to
// look inside), as the game may be a folder, a disc image or an archive.
class ItemDialog final : public QFileDialog {
public:
    explicit ItemDialog(const QString& message)
        : QFileDialog(nullptr, message)
    {
        setOption(QFileDialog::DontUseNativeDialog, true);
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        bool allThere = !chosen.isEmpty()
            && std::all_of(chosen.begin(), chosen.end(), [](const QString& path) { return QFileInfo::exists(path); });
        if (allThere)
            QDialog::accept();
        else
            QFileDialog::accept();
    }
};

// The window's colours for Qt's own chooser, so that it does not open as a light box over a dark window.
QPalette darkPalette()
{
    const QColor background(23, 20, 25), card(34, 30, 37), text(238, 232, 223), dim(163, 156, 147), gold(217, 169, 85),
        goldLabel(41, 26, 15);
    QPalette palette;
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, background);
        palette.setColor(group, QPalette::Base, card);
        palette.setColor(group, QPalette::AlternateBase, background);
        palette.setColor(group, QPalette::Button, card.lighter(130));
        palette.setColor(group, QPalette::WindowText, disabled ? dim : text);
        palette.setColor(group, QPalette::Text, disabled ? dim : text);
        palette.setColor(group, QPalette::ButtonText, disabled ? dim : text);
        palette.setColor(group, QPalette::PlaceholderText, dim);
        palette.setColor(group, QPalette::ToolTipBase, card);
        palette.setColor(group, QPalette::ToolTipText, text);
        palette.setColor(group, QPalette::Highlight, gold);
        palette.setColor(group, QPalette::HighlightedText, goldLabel);
        palette.setColor(group, QPalette::Link, gold);
        palette.setColor(group, QPalette::Light, card.lighter(160));
        palette.setColor(group, QPalette::Midlight, card.lighter(130));
        palette.setColor(group, QPalette::Mid, background.lighter(130));
        palette.setColor(group, QPalette::Dark, background.darker(130));
        palette.setColor(group, QPalette::Shadow, Qt::black);
    }
    return palette;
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
    // Archives alone suit any chooser, so the desktop's is taken where its platform theme offers one.
    QFileDialog* dialog
        = choosable == Choosable::FilesAndFolders ? new ItemDialog(message) : new QFileDialog(nullptr, message);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setPalette(darkPalette());
    // Without a parent widget Qt keeps a dialog above, and modal to, its window's transient parent; the
    // desktop's chooser is given the same window.
    dialog->winId();
    if (m_window)
        dialog->windowHandle()->setTransientParent(m_window);
    dialog->setWindowModality(Qt::WindowModal);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, chosen = std::move(chosen)](int result) {
        dialog->deleteLater();
        chosen(result == QDialog::Accepted ? dialog->selectedUrls() : QList<QUrl>());
    });
    dialog->open();
}

std::optional<QString> QtPlatformServices::moveToTrash(const QString& path) { return kelvane::moveToTrash(path); }

bool QtPlatformServices::open(const QUrl& location) { return QDesktopServices::openUrl(location); }

QtPlatformServices::QtPlatformServices()
{
    QObject::connect(&m_dialogs, &WindowDialogs::linkOpened, [this](const QUrl& link) { open(link); });
}

void QtPlatformServices::about(const AboutPanel& panel) { m_dialogs.about(panel); }

void QtPlatformServices::releaseNotes(const ReleaseNotesPanel& panel, std::function<void(NotesChoice)> chosen)
{
    m_dialogs.releaseNotes(panel, std::move(chosen));
}

void QtPlatformServices::quit()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace kelvane
