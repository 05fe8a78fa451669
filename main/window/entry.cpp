// The window's face of the launcher, loaded by the executable only when no command-line mode is asked for.

#include "app/launcher.h"
#include "app/qt_platform_services.h"
#include "core/game/locations.h"
#include "main_window.h"
#include "translations.h"
#include "window_handover.h"

#include <QGuiApplication>

extern "C" __attribute__((visibility("default"))) int kelvaneWindowMain(int argc, char** argv)
{
    std::optional<std::filesystem::path> bundle = kelvane::bundleURL();
    std::filesystem::path resources = bundle ? *bundle / "Contents" / "Resources" : std::filesystem::path();
    // No Qt Widgets: the file choosers, which are made of them, open in a helper process.
    QGuiApplication application(argc, argv);
    QStringList arguments = application.arguments();
    arguments.removeFirst();
    // A window already open on this game takes the files and comes to the front, and this start ends.
    QString socket = kelvane::WindowHandover::socketPath();
    if (kelvane::WindowHandover::handTo(socket, kelvane::openedFiles(arguments)))
        return 0;
    // Read while the rest is prepared. The window itself comes after the icon font: a window that sees a
    // font added throws away every font it has loaded and lays out all its text again.
    QQmlEngine* views = kelvane::MainWindow::readViews();
    kelvane::installTranslations(resources / "translations");
    kelvane::prepareApplication(resources);

    kelvane::QtPlatformServices services;
    kelvane::Launcher launcher(services, bundle);
    // The walk of a large Mods folder takes about as long as building the views, and the window's height
    // waits for both.
    launcher.scanModsAhead();
    kelvane::MainWindow window(views);
    window.open(launcher, &services);
    if (!window.mainView())
        return 1;
    // Without the socket later starts open windows of their own, which is no reason to refuse this one.
    kelvane::WindowHandover handover;
    handover.listen(socket);
    QObject::connect(&handover, &kelvane::WindowHandover::handedOver, &window,
        [&launcher, &window](const QList<QUrl>& files) { kelvane::present(launcher, window, files); });
    return kelvane::runApplication(launcher, window, arguments);
}
