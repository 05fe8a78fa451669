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

} // namespace kelvane::platform
