#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace kelvane {

// A question with a default button that confirms, a cancel button and, when checkbox is set, a checkbox
// with that text that starts off.
struct Confirmation {
    QString title;
    QString text;
    std::optional<QString> checkbox;
    QString confirmButton;
    QString cancelButton;
};

// The about panel: the application's name, its version and the credits, all plain text.
struct AboutPanel {
    QString name;
    QString version;
    QString credits;
};

struct ConfirmationAnswer {
    bool confirmed = false;
    bool checked = false; // the checkbox, when there was one
};

// What the launcher asks of the desktop. The window uses the Qt implementation; tests answer these
// themselves and record what was asked.
class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    virtual ConfirmationAnswer confirm(const Confirmation& question) = 0;
    // An information alert with the single default button; returns when it is dismissed.
    virtual void inform(const QString& message) = 0;
    // The open panel for folders and files, several at once; empty when cancelled.
    virtual QList<QUrl> chooseItems(const QString& message) = 0;
    // Moves a file or folder to the Trash; the system's reason when that fails, nothing when it went.
    virtual std::optional<QString> moveToTrash(const QString& path) = 0;
    // Shows a folder in the file browser or a web page in the browser; false when no application on this
    // desktop takes it.
    virtual bool open(const QUrl& location) = 0;
    // Shows the about panel; returns when it is dismissed.
    virtual void about(const AboutPanel& panel) = 0;
    // Asks the application to quit once the current event has been handled.
    virtual void quit() = 0;
};

} // namespace kelvane
