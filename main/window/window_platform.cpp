#include "window_platform.h"

#include <QGuiApplication>
#include <QString>
#include <QWindow>
#include <xcb/xcb.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kelvane::platform {

void setWindowClass(QWindow& window, const QString& name)
{
    // The offscreen platform offers the X11 interface too, for its GLX contexts, without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection())
        return;
    // Window managers read the class when the window is mapped, so it is set before the first show.
    window.create();
    QByteArray part = name.toLocal8Bit();
    QByteArray value = part + '\0' + part + '\0';
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
        XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, static_cast<uint32_t>(value.size()), value.constData());
    xcb_flush(x11->connection());
}

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace kelvane::platform
