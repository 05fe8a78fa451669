/*
 * Builds what the window tests stand on: a launcher and its window fed by a local server, read
 * back through the accessibility tree, named items and pictures. The constructor points the feed
 * address at its own server before a launcher exists, and open() then makes the launcher and
 * window. The offer and picture helpers need that window or launcher, while serveRelease() needs
 * only the server. Tear-down runs in the opposite order.
 */
#include "ui_fixture.h"

#include "core/game/locations.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickView>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>

namespace kelvane::testing {

namespace {

// Appends a node before its children, which gives the depth-first order. A null node is skipped,
// as Qt returns one for an object that has no accessible interface.
void collect(QAccessibleInterface* node, QList<AccessibleNode>& nodes)
{
    if (!node)
        return;
    nodes << AccessibleNode { node, node->role(), node->text(QAccessible::Name), node->text(QAccessible::Description),
        node->state() };
    for (int index = 0; index < node->childCount(); ++index)
        collect(node->child(index), nodes);
}

// Looks for a loader at work anywhere among the visual children. A loader that is empty or has
// failed doesn't count, so it can't hold up a picture.
bool stillBuilding(const QQuickItem* item)
{
    constexpr int loading = 2;
    if (item->inherits("QQuickLoader") && item->property("status").toInt() == loading)
        return true;
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.begin(), children.end(), stillBuilding);
}

// Layouts take their sizes when Qt Quick polishes them, just before it draws, and a view that sizes itself
// to its content follows only then; polished here, the window has grown to what it shows before the picture.
bool laidOut(QQuickWindow* window)
{
    // Children are polished before their parent, because a layout takes its size from what its
    // children ask for.
    std::function<void(QQuickItem*)> polish = [&polish](QQuickItem* item) {
        const QList<QQuickItem*> children = item->childItems();
        for (QQuickItem* child : children)
            polish(child);
        item->ensurePolished();
    };
    polish(window->contentItem());
    auto* view = qobject_cast<QQuickView*>(window);
    // Only a view that sizes itself to its root has a size to catch up with; for other windows the
    // polish alone is enough.
    QQuickItem* root = view && view->resizeMode() == QQuickView::SizeViewToRootObject ? view->rootObject() : nullptr;
    return !root || window->size() == QSize(qRound(root->width()), qRound(root->height()));
}

} // namespace

QList<AccessibleNode> accessibleTree(QObject* root)
{
    QList<AccessibleNode> nodes;
    collect(QAccessible::queryAccessibleInterface(root), nodes);
    return nodes;
}

// With no match or several it warns and returns an empty node whose interface is null. Hidden
// nodes don't count, but two visible controls of the same name do clash.
AccessibleNode accessibleNode(QObject* root, QAccessible::Role role, const QString& name)
{
    QList<AccessibleNode> found;
    for (const AccessibleNode& node : accessibleTree(root)) {
        if (node.role == role && node.name == name && !node.state.invisible)
            found << node;
    }
    if (found.size() != 1) {
        qWarning() << "accessible nodes with role" << role << "and name" << name << ":" << found.size();
        return {};
    }
    return found.first();
}

bool hasAccessibleNode(QObject* root, QAccessible::Role role, const QString& name)
{
    for (const AccessibleNode& node : accessibleTree(root)) {
        if (node.role == role && node.name == name && !node.state.invisible)
            return true;
    }
    return false;
}

WindowFixture::WindowFixture(const std::string& version, const std::string& updateKey)
    : bundle(version, updateKey)
{
    // An empty array is a feed without releases. The variable set next overwrites the one of an
    // earlier fixture, whose server had another address.
    feed.serve("/feed", 200, "[]");
    ::setenv("KELVANE_RELEASES_URL", feed.url("/feed").toString().toUtf8().constData(), 1);
    bundle.useStandIns();
}

WindowFixture::~WindowFixture()
{
    stopSiblings();
    // The window was opened on a reference to the launcher, so it has to go first.
    window.reset();
    launcher.reset();
    removeGameData();
}

void WindowFixture::open()
{
    // A test that wants the desktop's services must set them before this call, or before making
    // the launcher itself.
    if (!launcher)
        launcher = desktop ? std::make_unique<Launcher>(*desktop, bundle.path())
                           : std::make_unique<Launcher>(services, bundle.path());
    window = std::make_unique<MainWindow>();
    window->open(*launcher, desktop.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Waits for exactly one request, so a launcher with automatic checks turned off can't be
    // opened this way.
    QTRY_COMPARE(feed.requests("/feed"), 1);
}

QQuickItem* WindowFixture::item(const char* name) const
{
    return window->mainView()->findChild<QQuickItem*>(QString::fromLatin1(name));
}

QImage WindowFixture::grab() const
{
    QCoreApplication::processEvents();
    return grabLogical(window.get());
}

QImage grabLogical(QQuickWindow* window)
{
    // What is built between frames is finished after a frame is drawn and laid out only in the next, so a
    // picture taken meanwhile, and what a test reads beside it, would show it half laid out.
    if (!QTest::qWaitFor([window] { return !stillBuilding(window->contentItem()) && laidOut(window); }, 10000))
        qWarning("the picture shows parts still being built or laid out");
    // The grab comes in device pixels: a window 400 points wide at a ratio of 2 gives 800 pixels,
    // and the ratio set next lets pixelAt() convert.
    QImage picture = window->grabWindow();
    picture.setDevicePixelRatio(window->devicePixelRatio());
    return picture;
}

void WindowFixture::screenshot(const QString& name) const
{
    QString folder = QStringLiteral(KELVANE_SCREENSHOT_PATH);
    QDir().mkpath(folder);
    // Whether the variable is set decides the suffix, not its value.
    QString suffix = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? QStringLiteral("@2x") : QString();
    QImage picture = grab();
    QVERIFY(picture.save(folder + "/" + name + suffix + ".png"));
}

// For version 2.2.0 the tag is "v2.2.0" and the package "Launcher-2.2.0.zip", while the download
// path stays the same for each version. Empty notes leave the body out altogether.
void WindowFixture::serveRelease(const QString& version, const QString& notes, bool packaged)
{
    QJsonArray assets;
    if (packaged)
        assets = QJsonArray { QJsonObject { { "name", "Launcher-" + version + ".zip" },
                                  { "browser_download_url", feed.url("/Launcher.zip").toString() } },
            QJsonObject { { "name", "Launcher-" + version + ".zip.sig" },
                { "browser_download_url", feed.url("/Launcher.zip.sig").toString() } } };
    QJsonObject release { { "tag_name", "v" + version }, { "html_url", "https://example.org/releases/" + version },
        { "assets", assets } };
    if (!notes.isEmpty())
        release.insert("body", notes);
    feed.serve("/feed", 200, QJsonDocument(QJsonArray { release }).toJson());
}

void WindowFixture::offerRelease(const QString& version, const QString& notes, bool packaged)
{
    // The feed has to change before the check, which would otherwise still find the empty list.
    // The launcher must exist by now.
    serveRelease(version, notes, packaged);
    launcher->checkForUpdate(false);
    QTRY_VERIFY(launcher->newer().has_value());
}

void WindowFixture::blockingSibling(const char* name)
{
    // The shell notes its own process number, and exec keeps that number for sleep, so killing it
    // ends the sleep itself. Appending keeps the numbers of several starts.
    bundle.script(name, "echo $$ >> \"$HOME/siblings\"\nexec sleep 60");
}

void WindowFixture::stopSiblings()
{
    std::filesystem::path list = testHome().path() / "siblings";
    // The empty part after the last newline must be skipped: it would convert to 0, and kill()
    // with 0 signals the test's own process group.
    for (const QString& line : QString::fromStdString(readText(list)).split('\n', Qt::SkipEmptyParts))
        ::kill(line.toInt(), SIGKILL);
    // Removed so that a second call, such as the destructor's after a test's own, doesn't signal
    // numbers that may belong to other processes by then.
    std::filesystem::remove(list);
}

QColor pixelAt(const QImage& image, QPointF logical)
{
    qreal scale = image.devicePixelRatio();
    return image.pixelColor(qRound(logical.x() * scale), qRound(logical.y() * scale));
}

// Each channel is compared by itself with the limit included, so 100 with a tolerance of 3 accepts
// 97 to 103. Alpha is ignored.
bool near(const QColor& actual, const QColor& expected, int tolerance)
{
    bool close = std::abs(actual.red() - expected.red()) <= tolerance
        && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance;
    if (!close)
        qWarning() << "colour" << actual.name() << "expected" << expected.name();
    return close;
}

void writeInstallMarker(const std::string& edition)
{
    // Without an edition the marker is an empty file; its presence is what counts.
    writeText(gameURL() / ".kv1-installed", edition.empty() ? "" : "edition=" + edition + "\n");
}

} // namespace kelvane::testing
