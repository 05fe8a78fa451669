#pragma once

class QString;
class QWindow;

// Everything that differs between desktops for the window layer lives behind these calls.
namespace kelvane::platform {

// Names window's class after the desktop entry, so that docks and task switchers match the window to the
// entry's name and icon. On X11 both parts of WM_CLASS become name: Qt would take the executable's name
// and the application's display name, neither of which the desktop entry knows. Creates the native
// window when it does not exist yet; elsewhere the desktop file name set on the application is enough.
void setWindowClass(QWindow& window, const QString& name);

// Hands back to the system the memory start-up has freed. The C library keeps freed pages, in each
// thread's own pool, for the allocations to come; a window that then idles for hours makes few, so the
// pages of the Mods folder's walk and of the views' making would stay resident for nothing.
void releaseFreedMemory();

} // namespace kelvane::platform
