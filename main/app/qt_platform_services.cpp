#include "app/qt_platform_services.h"

#include "app/trash.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

namespace kelvane {

namespace {

// Qt's file dialogs pick files or folders, never both. This one shows both and, when Open is pressed,
// takes whatever is selected (a double click still opens a folder to look inside), as the game may be a
// folder, a disc image or an archive.
class ItemDialog final : public QFileDialog {
public:
    explicit ItemDialog(const QString& message)
        : QFileDialog(nullptr, message)
    {
        setFileMode(QFileDialog::ExistingFiles);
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

} // namespace

ConfirmationAnswer QtPlatformServices::confirm(const Confirmation& question)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setText(question.title);
    box.setInformativeText(question.text);
    box.setTextFormat(Qt::PlainText);
    QPushButton* confirmButton = box.addButton(question.confirmButton, QMessageBox::AcceptRole);
    box.addButton(question.cancelButton, QMessageBox::RejectRole);
    box.setDefaultButton(confirmButton);
    QCheckBox* checkbox = nullptr;
    if (question.checkbox) {
        checkbox = new QCheckBox(*question.checkbox);
        box.setCheckBox(checkbox);
    }
    box.exec();
    return { box.clickedButton() == confirmButton, checkbox && checkbox->isChecked() };
}

void QtPlatformServices::inform(const QString& message)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Information);
    box.setTextFormat(Qt::PlainText);
    box.setText(message);
    box.exec();
}

QList<QUrl> QtPlatformServices::chooseItems(const QString& message)
{
    ItemDialog dialog(message);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedUrls();
}

std::optional<QString> QtPlatformServices::moveToTrash(const QString& path) { return kelvane::moveToTrash(path); }

bool QtPlatformServices::open(const QUrl& location) { return QDesktopServices::openUrl(location); }

void QtPlatformServices::about(const AboutPanel& panel)
{
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("About ") + panel.name);
    box.setTextFormat(Qt::PlainText);
    box.setText(panel.version.isEmpty() ? panel.name : panel.name + QStringLiteral("\nVersion ") + panel.version);
    // The credits name the game folder, which may hold anything a path can; the label shows it as it is.
    box.setInformativeText(panel.credits);
    if (auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    QIcon icon = QGuiApplication::windowIcon();
    if (!icon.isNull())
        box.setIconPixmap(icon.pixmap(64, 64));
    box.exec();
}

void QtPlatformServices::quit()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace kelvane
