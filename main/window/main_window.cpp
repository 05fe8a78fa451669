#include "main_window.h"

#include "accessibility.h"
#include "app/launcher.h"
#include "app/qt_platform_services.h"
#include "focus_keeper.h"
#include "window_platform.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

// The views and the app layer's types as QML knows them, linked in with the views.
Q_IMPORT_QML_PLUGIN(KelvanePlugin)

namespace kelvane {

namespace {

// Layouts and positioners take their sizes only when Qt Quick polishes them, which it does just before
// drawing a frame; the window has to know its height before it maps. Children go first because a parent
// computes from their sizes, and a second pass settles what the first changed (a note that wraps to the
// new width, a list that built its rows).
void polishTree(QQuickItem* item)
{
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        polishTree(child);
    item->ensurePolished();
}

// The icon prepareApplication found, which the window sets once it has drawn its first frame: the desktop
// needs it only for its switcher.
QString applicationIcon;

// Read as what it is: a file Qt is left to recognise is shown to every image plugin Qt has, each loaded
// to look at it.
QIcon pngIcon(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(std::move(image)));
}

// The application's icon as the views draw it (the about panel), at the size they ask for.
class ApplicationIcon final : public QQuickImageProvider {
public:
    ApplicationIcon()
        : QQuickImageProvider(QQuickImageProvider::Pixmap)
    {
    }

    QPixmap requestPixmap(const QString&, QSize* size, const QSize& requested) override
    {
        QSize wanted = requested.isValid() ? requested : QSize(128, 128);
        // Before the first frame the window has not taken the icon yet.
        QIcon icon = QGuiApplication::windowIcon();
        if (icon.isNull() && !applicationIcon.isEmpty())
            icon = pngIcon(applicationIcon);
        QPixmap pixmap = icon.pixmap(wanted);
        if (size)
            *size = pixmap.size();
        return pixmap;
    }
};

QUrl viewsSource() { return QUrl(QStringLiteral("qrc:/qt/qml/Kelvane/views/MainView.qml")); }

} // namespace

void prepareApplication(const std::filesystem::path& resources)
{
    QGuiApplication::setApplicationName(QStringLiteral("Kelvane Launcher"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Kelvane Launcher"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kelvane.launcher"));
    QString folder = QString::fromStdString(resources.string());
    QFontDatabase::addApplicationFont(folder + QStringLiteral("/fonts/KelvaneSymbols.ttf"));
    applicationIcon = folder + QStringLiteral("/org.kelvane.launcher.png");
    installAccessibility();
}

QQmlEngine* MainWindow::readViews()
{
    auto* engine = new QQmlEngine;
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine->addImageProvider(QStringLiteral("application"), new ApplicationIcon);
    new QQmlComponent(engine, viewsSource(), QQmlComponent::Asynchronous, engine);
    return engine;
}

// Making the window starts the graphics driver, tens of milliseconds for OpenGL, and Qt's loader thread
// needs this thread now and then: the views are read to the end first, so that it never stands waiting.
QQmlEngine* MainWindow::readToTheEnd(QQmlEngine* views)
{
    QQmlComponent(views, viewsSource());
    // Read; what read them ahead is done.
    qDeleteAll(views->findChildren<QQmlComponent*>(QString(), Qt::FindDirectChildrenOnly));
    return views;
}

MainWindow::MainWindow(QQmlEngine* views)
    : QQuickView(readToTheEnd(views), nullptr)
{
    // As the engine a view makes for itself, it goes with the window.
    views->setParent(this);
    // Painted before the first frame, so the window never flashes white.
    setColor(QColor::fromRgbF(0.09f, 0.078f, 0.098f));
    setResizeMode(QQuickView::SizeViewToRootObject);
    // The desktop shows the application's name as the title either way (a title equal to the display
    // name is not repeated); set, it is also the window's accessible name, by which a screen reader
    // announces and finds it.
    setTitle(QGuiApplication::applicationDisplayName());
    engine()->setIncubationController(&heldIncubation);
    connect(this, &QQuickWindow::frameSwapped, this, &MainWindow::resumeIncubation, Qt::SingleShotConnection);
}

void MainWindow::resumeIncubation()
{
    // The window's own controller makes them between frames from now on. It goes on by itself once the
    // number of objects waiting changes, so it is taken to the end of the first.
    QQmlIncubationController* incubation = incubationController();
    engine()->setIncubationController(incubation);
    const int waiting = incubation ? incubation->incubatingObjectCount() : 0;
    while (waiting > 0 && incubation->incubatingObjectCount() == waiting)
        incubation->incubateFor(1);
}

void MainWindow::open(Launcher& launcher, QtPlatformServices* desktop)
{
    QVariantMap properties { { QStringLiteral("launcher"), QVariant::fromValue(&launcher) } };
    if (desktop) {
        desktop->setWindow(this);
        properties.insert(QStringLiteral("dialogs"), QVariant::fromValue(&desktop->dialogs()));
    }
    setInitialProperties(properties);
    setSource(viewsSource());
    if (QQuickItem* root = rootObject()) {
        connect(root, &QQuickItem::widthChanged, this, &MainWindow::fitContent);
        connect(root, &QQuickItem::heightChanged, this, &MainWindow::fitContent);
    }
    settle();
    new FocusKeeper(*this);
    // A host that shows the window without runApplication still has the mods before the first frame.
    connect(
        this, &QWindow::visibleChanged, &launcher, [&launcher] { launcher.showing(); }, Qt::SingleShotConnection);
    // What the first frame need not wait for: the icon, the update check, and handing back the memory
    // start-up is done with.
    connect(
        this, &QQuickWindow::frameSwapped, &launcher,
        [&launcher] {
            if (QIcon icon = pngIcon(applicationIcon); !icon.isNull())
                QGuiApplication::setWindowIcon(icon);
            launcher.shown();
            platform::releaseFreedMemory();
        },
        Qt::SingleShotConnection);
    // An open window follows changes made to the Mods folder from outside; the launcher itself leaves
    // them alone while the game is not installed or a game runs.
    connect(this, &QWindow::visibleChanged, &launcher, [&launcher](bool visible) { launcher.setWatchMods(visible); });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    QQuickView::closeEvent(event);
    emit closed();
}

void MainWindow::settle()
{
    if (QQuickItem* root = rootObject()) {
        polishTree(root);
        polishTree(root);
        // Views that read their laid-out sizes once the layout is done (the mod list's height limit) do it
        // from a zero timer; they must have done it before the window takes its size.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        polishTree(root);
        polishTree(root);
    }
    fitContent();
}

void MainWindow::fitContent()
{
    QQuickItem* root = rootObject();
    if (!root)
        return;
    QSize size(qRound(root->width()), qRound(root->height()));
    setMinimumSize(size);
    setMaximumSize(size);
    resize(size);
}

int runApplication(Launcher& launcher, MainWindow& window, const QStringList& arguments)
{
    QMetaObject::Connection stopping = QObject::connect(
        qApp, &QCoreApplication::aboutToQuit, &launcher, [&launcher] { launcher.stopSetupOnQuit(); });
    QMetaObject::Connection closing = QObject::connect(&window, &MainWindow::closed, qApp, &QCoreApplication::quit);
    // The mods decide the window's height, so they are loaded before the window is sized and created: a
    // window that grows once its rows arrive is placed by the desktop at one size and then seen to change.
    launcher.showing();
    window.settle();
    platform::setWindowClass(window, QGuiApplication::desktopFileName());
    window.show();
    QTimer::singleShot(0, &launcher, [&launcher, files = openedFiles(arguments)] {
        for (const QUrl& file : files)
            launcher.add({ file });
    });
    int status = QCoreApplication::exec();
    QObject::disconnect(stopping);
    QObject::disconnect(closing);
    return status;
}

void present(Launcher& launcher, MainWindow& window, const QList<QUrl>& files)
{
    window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.requestActivate();
    for (const QUrl& file : files)
        launcher.add({ file });
}

QList<QUrl> openedFiles(const QStringList& arguments)
{
    QList<QUrl> files;
    for (const QString& argument : arguments) {
        QFileInfo item(argument);
        if (!argument.isEmpty() && item.exists())
            files << QUrl::fromLocalFile(item.absoluteFilePath());
    }
    return files;
}

} // namespace kelvane
