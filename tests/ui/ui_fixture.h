#pragma once

#include "app/launcher.h"
#include "app/qt_platform_services.h"
#include "app_fixture.h"
#include "http_server.h"
#include "main_window.h"
#include "recording_services.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <memory>

namespace kelvane::testing {

// One node of the window's accessibility tree, as a screen reader gets it.
struct AccessibleNode {
    QAccessibleInterface* interface = nullptr;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    QAccessible::State state;
};

// Every node under an accessible object, depth first in reading order.
QList<AccessibleNode> accessibleTree(QObject* root);
// The one node with that role and name; a failed check when there is none or several.
AccessibleNode accessibleNode(QObject* root, QAccessible::Role role, const QString& name);
bool hasAccessibleNode(QObject* root, QAccessible::Role role, const QString& name);

// The real window on a real launcher for a test bundle, its feed answered on 127.0.0.1 with no release
// unless the test serves one. The window is shown (offscreen), so it has checked for updates and loaded
// the mods once the first events are through.
class WindowFixture {
public:
    explicit WindowFixture(const std::string& version = "2.1.0", const std::string& updateKey = "");
    ~WindowFixture();

    HttpServer feed;
    TestBundle bundle;
    RecordingServices services;
    // The desktop's services when the test wants the window's own panels; the launcher then asks them.
    std::unique_ptr<QtPlatformServices> desktop;
    std::unique_ptr<Launcher> launcher;
    std::unique_ptr<MainWindow> window;

    // Makes the launcher (unless the test made it already) and the window, shows it and waits until the
    // first showing has asked the feed.
    void open();
    QQuickItem* item(const char* name) const;
    QImage grab() const;
    // Writes the window's picture as screenshots/<name>.png in the build folder; a name per state, with
    // "@2x" added when the test runs at twice the scale.
    void screenshot(const QString& name) const;
    // Serves a feed offering the release with its notes; a packaged one lists its package and signature at
    // /Launcher.zip and /Launcher.zip.sig of the same server, which the test serves as it needs.
    void serveRelease(const QString& version, const QString& notes = {}, bool packaged = false);
    // Serves the release, checks and waits until the launcher knows of it.
    void offerRelease(const QString& version, const QString& notes = {}, bool packaged = false);
    // Makes the setup tool or the engine a script that stays running until the test ends.
    void blockingSibling(const char* name);
    // Stops what blockingSibling started.
    void stopSiblings();
};

// The window's picture, its pixel ratio set so that logical points find their pixels.
QImage grabLogical(QQuickWindow* window);
// The colour at a point of the window, in logical pixels.
QColor pixelAt(const QImage& image, QPointF logical);
bool near(const QColor& actual, const QColor& expected, int tolerance = 3);

// A whole game "installed" by writing its marker, with an optional edition line.
void writeInstallMarker(const std::string& edition = "");

} // namespace kelvane::testing

#define KELVANE_UI_TEST_MAIN(TestClass)                                                                                \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        kelvane::testing::testHome();                                                                                  \
        QGuiApplication application(argc, argv);                                                                       \
        kelvane::prepareApplication(std::filesystem::path(KELVANE_BUNDLE_PATH) / "Contents" / "Resources");            \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
