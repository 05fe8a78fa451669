// The file chooser the window opens, in a process of its own (see chooser_protocol.h).

#include "choose/chooser.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The desktop groups the chooser with the window it belongs to.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Kelvane Launcher"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kelvane.launcher"));
    // Qt's texts (the chooser's buttons and columns) in the window's language.
    QTranslator qtTexts;
    QString language = qEnvironmentVariable("KELVANE_WINDOW_LANGUAGE");
    if (!language.isEmpty()
        && qtTexts.load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    QStringList arguments = application.arguments();
    arguments.removeFirst();
    std::unique_ptr<QFileDialog> dialog(kelvane::chooser::makeChooser(arguments));
    if (!dialog)
        return 2;
    if (dialog->exec() != QDialog::Accepted)
        return 0;
    for (const QUrl& item : dialog->selectedUrls())
        std::printf("%s\n", item.toEncoded().constData());
    return std::fflush(stdout) == 0 ? 0 : 1;
}
