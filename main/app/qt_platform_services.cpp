#include "app/qt_platform_services.h"

#include "app/trash.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace kelvane {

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
    // The stock dialog picks either files or folders; the non-native one, told to take any file
    // and shown folders, lets a user pick both kinds at once.
    QFileDialog dialog(nullptr, message);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setLabelText(QFileDialog::LookIn, message);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedUrls();
}

bool QtPlatformServices::moveToTrash(const QString& path, QString& reason)
{
    return kelvane::moveToTrash(path, reason);
}

void QtPlatformServices::open(const QUrl& location) { QDesktopServices::openUrl(location); }

void QtPlatformServices::quit()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace kelvane
