#pragma once

#include <QList>
#include <QQmlIncubationController>
#include <QQuickView>
#include <QStringList>
#include <QUrl>
#include <filesystem>

namespace kelvane {

class Launcher;
class QtPlatformServices;

// What the application needs before its window: its names (the desktop shows the display name as the
// window's title and uses the desktop file name as its class and app id), the controls' own style, and the
// icon font from the bundle's resources, and its application icon, which a window takes after its first frame.
void prepareApplication(const std::filesystem::path& resources);

// The launcher's one window: MainView on the launcher, 600 wide and as tall as its content, following
// it as regions come and go; the user cannot resize it. Given the desktop's services, it draws their
// panels over itself and its file choosers belong to it.
class MainWindow final : public QQuickView {
    Q_OBJECT
public:
    // A QML engine that has started reading the views on Qt's loader thread, so that the application
    // prepares the rest meanwhile and the window made on it waits only for what is left.
    static QQmlEngine* readViews();

    // Takes the engine.
    explicit MainWindow(QQmlEngine* views = readViews());

    // Makes the views on the launcher.
    void open(Launcher& launcher, QtPlatformServices* desktop = nullptr);

    QQuickItem* mainView() const { return rootObject(); }

    // Brings the content to the size its next frame will have and takes that size, so that a window not
    // yet shown maps at the size it keeps.
    void settle();

signals:
    // The user closed the window; the application quits.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    static QQmlEngine* readToTheEnd(QQmlEngine* views);
    void fitContent();
    void resumeIncubation();

    // What Qt Quick makes asynchronously (the mod rows below the first screenful, the arrows of those in
    // it) it would start on whenever the event loop is idle, which before the first frame means that the
    // window waits for it; until then the engine's incubation waits here instead.
    QQmlIncubationController heldIncubation;
};

// Shows the window and runs the application until the window is closed. A setup tool still running then
// is stopped before this returns; a running game is left alone. Files named by arguments (the program's
// own name excluded) are added as inputs once the window is shown, as if dropped.
int runApplication(Launcher& launcher, MainWindow& window, const QStringList& arguments);

// Brings the window to the front, out of the dock when minimized, with files added as inputs as if
// dropped: what a later start of the launcher hands over.
void present(Launcher& launcher, MainWindow& window, const QList<QUrl>& files);

// The arguments that name an existing file or folder, as locations, in order: what a file manager's
// "Open With" hands over. Other words are not ours to interpret.
QList<QUrl> openedFiles(const QStringList& arguments);

} // namespace kelvane
