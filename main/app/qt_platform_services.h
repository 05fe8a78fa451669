#pragma once

#include "app/platform_services.h"
#include "app/window_dialogs.h"

#include <QPointer>
#include <QProcess>
#include <QWindow>

namespace kelvane {

// The desktop as the window offers it: the window's own panels for questions, alerts and the about
// panel, the file chooser (the desktop's where its platform theme offers one, else Qt's in the window's
// dark colours, both opened by the chooser helper), the Trash and the desktop's opener.
class QtPlatformServices final : public PlatformServices {
public:
    QtPlatformServices();
    // Opens file choosers with that program instead of the helper beside the executable.
    explicit QtPlatformServices(QString chooserProgram);
    // A chooser still open goes with the services.
    ~QtPlatformServices() override;

    // The panels the window shows; a window that shows none leaves every question unanswered.
    WindowDialogs& dialogs() { return m_dialogs; }
    // The window the file chooser belongs to, kept above it and blocking it while open.
    void setWindow(QWindow* window) { m_window = window; }

    void confirm(const Confirmation& question, std::function<void(ConfirmationAnswer)> answered) override;
    void askText(const TextQuestion& question, std::function<void(std::optional<QString>)> answered) override;
    void inform(const QString& message) override;
    void chooseItems(
        const QString& message, Choosable choosable, std::function<void(const QList<QUrl>&)> chosen) override;
    std::optional<QString> moveToTrash(const QString& path) override;
    bool open(const QUrl& location) override;
    void about(const AboutPanel& panel) override;
    void releaseNotes(const ReleaseNotesPanel& panel, std::function<void(NotesChoice)> chosen) override;
    void quit() override;

private:
    WindowDialogs m_dialogs;
    QPointer<QWindow> m_window;
    QString m_chooserProgram;
    // The chooser open now, if any; one at a time, as a dialog of the window would be.
    QPointer<QProcess> m_chooser;
};

} // namespace kelvane
