#pragma once

#include "app/platform_services.h"
#include "app/view_values.h"

#include <QObject>
#include <QUrl>
#include <deque>
#include <functional>

namespace kelvane {

// The panels the window draws over itself: one at a time, in the order they were asked for, each
// answered once. What the panel shows is `panel`; the window answers with answer().
class WindowDialogs : public QObject {
    Q_OBJECT
    Q_PROPERTY(kelvane::DialogPanel panel READ panel NOTIFY panelChanged)

public:
    using QObject::QObject;

    DialogPanel panel() const { return m_asked.empty() ? DialogPanel {} : m_asked.front().panel; }

    void confirm(const Confirmation& question, std::function<void(ConfirmationAnswer)> answered);
    void askText(const TextQuestion& question, std::function<void(std::optional<QString>)> answered);
    void inform(const QString& message);
    void about(const AboutPanel& about);
    void releaseNotes(const ReleaseNotesPanel& panel, std::function<void(NotesChoice)> chosen);

    // The shown panel's answer: whether its confirming button was pressed, and its checkbox. The next
    // panel asked for, if any, follows. Nothing happens without a shown panel; a text panel answered so
    // is cancelled.
    Q_INVOKABLE void answer(bool confirmed, bool checked);
    // The shown panel's third button, where it has one.
    Q_INVOKABLE void answerOther();
    // A link in a panel's text: web pages go to linkOpened, anything else is refused, as the text comes
    // from outside.
    Q_INVOKABLE void openLink(const QUrl& link);

    // The shown text panel's answer: the text when confirmed. A confirmation with no text is refused, as
    // the panel's button is disabled then.
    Q_INVOKABLE void answerText(bool confirmed, const QString& text);

signals:
    void panelChanged();
    void linkOpened(const QUrl& link);

private:
    struct Asked {
        DialogPanel panel;
        // A panel answers through those of these it needs; the others stay empty.
        std::function<void(ConfirmationAnswer)> answered {};
        std::function<void()> other {};
        std::function<void(std::optional<QString>)> typed {};
    };
    std::optional<Asked> takeShown();
    void ask(Asked asked);

    std::deque<Asked> m_asked;
};

} // namespace kelvane
