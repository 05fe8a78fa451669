#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace kelvane {

// A question with a default button that confirms, a cancel button and, when checkbox is set, a checkbox
// with that text that starts off. When checkedText is set the text reads that while the box is ticked,
// and Cancel is the default then: ticking it makes confirming cost more than the plain text says.
struct Confirmation {
    QString title;
    QString text;
    std::optional<QString> checkbox;
    QString confirmButton;
    QString cancelButton;
    std::optional<QString> checkedText = std::nullopt;
};

// The about panel: the application's name, its version and the credits, all plain text.
struct AboutPanel {
    QString name;
    QString version;
    QString credits;
};

// A question answered with a line of text: the field starts empty and confirming needs some text in it.
struct TextQuestion {
    QString title;
    QString text;
    QString fieldName; // what the field asks for, as a screen reader reads it
    QString confirmButton;
    QString cancelButton;
};

struct ConfirmationAnswer {
    bool confirmed = false;
    bool checked = false; // the checkbox, when there was one
};

// A newer release's notes before anything downloads: the title names the release, the notes are rich text
// with nothing in them to fetch. Without updatable the release cannot be installed from here, so the panel
// offers no update.
struct ReleaseNotesPanel {
    QString title;
    QString notes;
    bool updatable = true;
};

enum class NotesChoice { Update, Skip, Later };

// What the open panel offers: the game may be a folder as well as a file, a mod is always an archive.
enum class Choosable { FilesAndFolders, Files };

// What the launcher asks of the desktop. The window uses the Qt implementation; tests answer these
// themselves and record what was asked.
class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    // The panels below return at once and stay up until the user answers; the answer, when there is one,
    // comes through the continuation, on the main thread, exactly once (never when the window closes first).
    virtual void confirm(const Confirmation& question, std::function<void(ConfirmationAnswer)> answered) = 0;
    // The text typed, or nothing when cancelled.
    virtual void askText(const TextQuestion& question, std::function<void(std::optional<QString>)> answered) = 0;
    // An information alert with the single default button.
    virtual void inform(const QString& message) = 0;
    // The open panel, several items at once; an empty list when cancelled.
    virtual void chooseItems(
        const QString& message, Choosable choosable, std::function<void(const QList<QUrl>&)> chosen)
        = 0;
    // Moves a file or folder to the Trash; the system's reason when that fails, nothing when it went.
    virtual std::optional<QString> moveToTrash(const QString& path) = 0;
    // Shows a folder in the file browser or a web page in the browser; false when no application on this
    // desktop takes it.
    virtual bool open(const QUrl& location) = 0;
    // Shows the about panel.
    virtual void about(const AboutPanel& panel) = 0;
    // Shows a release's notes, with the choice to update, skip that version or decide later.
    virtual void releaseNotes(const ReleaseNotesPanel& panel, std::function<void(NotesChoice)> chosen) = 0;
    // Asks the application to quit once the current event has been handled.
    virtual void quit() = 0;
};

} // namespace kelvane
