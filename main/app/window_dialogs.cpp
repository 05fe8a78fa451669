/*
 * Turns each request into a DialogPanel paired with the callback that takes its answer, and queues
 * the pair through ask(). The front of m_asked is the panel shown, and the others wait behind it.
 * An answer moves the front entry out, emits panelChanged so that the next panel shows, and only
 * then runs the callback, which may therefore ask for further panels.
 */
#include "app/window_dialogs.h"

#include <QCoreApplication>
#include <QTextDocument>

namespace kelvane {

namespace {

// Line breaking may end a line after a slash or a hyphen, which cuts a path in two where a reader
// looks for it whole; a word joiner after each of them inside a word holding a slash forbids that.
QString unbreakablePaths(const QString& text)
{
    // Empty parts are kept, so runs of spaces survive the split and join. In "see /opt/my-app"
    // only the second word changes: a joiner follows both slashes and the hyphen.
    QStringList words = text.split(QLatin1Char(' '));
    for (QString& word : words) {
        if (!word.contains(QLatin1Char('/')))
            continue;
        QString joined;
        for (qsizetype index = 0; index < word.size(); ++index) {
            joined += word[index];
            // Nothing is added after a word's last character, so a line may still end at the space
            // that follows.
            if ((word[index] == QLatin1Char('/') || word[index] == QLatin1Char('-')) && index + 1 < word.size())
                joined += QChar(0x2060);
        }
        word = joined;
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

void WindowDialogs::confirm(const Confirmation& question, std::function<void(ConfirmationAnswer)> answered)
{
    DialogPanel panel;
    panel.title = question.title;
    panel.text = question.text;
    panel.checkedText = question.checkedText.value_or(question.text);
    panel.checkbox = question.checkbox.value_or(QString());
    panel.confirmButton = question.confirmButton;
    panel.cancelButton = question.cancelButton;
    // The presence of a checked text decides this, as value_or above has already hidden whether
    // there was one.
    panel.cancelWhenChecked = question.checkedText.has_value();
    ask({ .panel = panel, .answered = std::move(answered) });
}

void WindowDialogs::askText(const TextQuestion& question, std::function<void(std::optional<QString>)> answered)
{
    DialogPanel panel;
    panel.title = question.title;
    panel.text = question.text;
    // Must not be empty: answer() and answerText() tell a text panel by this name, and only then
    // is typed called.
    panel.fieldName = question.fieldName;
    panel.confirmButton = question.confirmButton;
    panel.cancelButton = question.cancelButton;
    ask({ .panel = panel, .typed = std::move(answered) });
}

void WindowDialogs::inform(const QString& message)
{
    DialogPanel panel;
    panel.title = message;
    panel.confirmButton = QCoreApplication::translate("kelvane::QtPlatformServices", "OK");
    ask({ .panel = panel });
}

void WindowDialogs::about(const AboutPanel& about)
{
    DialogPanel panel;
    panel.title = about.name;
    panel.subtitle = about.version.isEmpty()
        ? QString()
        : QCoreApplication::translate("kelvane::QtPlatformServices", "Version %1").arg(about.version);
    panel.text = about.credits;
    panel.checkedText = about.credits;
    panel.confirmButton = QCoreApplication::translate("kelvane::QtPlatformServices", "OK");
    panel.withIcon = true;
    ask({ .panel = panel });
}

void WindowDialogs::releaseNotes(const ReleaseNotesPanel& notes, std::function<void(NotesChoice)> chosen)
{
    DialogPanel panel;
    panel.title = notes.title;
    panel.notes = notes.notes;
    QTextDocument plain;
    plain.setHtml(notes.notes);
    panel.text = plain.toPlainText();
    panel.otherButton = QCoreApplication::translate("kelvane::QtPlatformServices", "Skip This Version");
    // Later is the way out, so it is the default wherever updating is not.
    panel.confirmButton = notes.updatable ? QCoreApplication::translate("kelvane::QtPlatformServices", "Update")
                                          : QCoreApplication::translate("kelvane::QtPlatformServices", "Later");
    panel.cancelButton
        = notes.updatable ? QCoreApplication::translate("kelvane::QtPlatformServices", "Later") : QString();
    // Copied, as the panel may wait in the queue after the notes reference has gone.
    bool updatable = notes.updatable;
    ask({ .panel = panel,
        .answered =
            [chosen, updatable](ConfirmationAnswer answer) {
                // Without an update the confirming button itself reads Later, so confirmed alone
                // does not mean Update.
                chosen(answer.confirmed && updatable ? NotesChoice::Update : NotesChoice::Later);
            },
        .other = [chosen] { chosen(NotesChoice::Skip); } });
}

void WindowDialogs::ask(Asked asked)
{
    asked.panel.shown = true;
    if (asked.panel.checkedText.isEmpty())
        asked.panel.checkedText = asked.panel.text;
    asked.panel.shownText = unbreakablePaths(asked.panel.text);
    asked.panel.shownCheckedText = unbreakablePaths(asked.panel.checkedText);
    m_asked.push_back(std::move(asked));
    // A panel queued behind another leaves the shown one as it was, so only the first into an
    // empty queue is announced.
    if (m_asked.size() == 1)
        emit panelChanged();
}

// Taken off the queue before its continuation runs: that may well ask for the next panel.
std::optional<WindowDialogs::Asked> WindowDialogs::takeShown()
{
    if (m_asked.empty())
        return std::nullopt;
    Asked shown = std::move(m_asked.front());
    m_asked.pop_front();
    // With A and B queued, B is already showing when A's callback runs, and a panel C asked for
    // there goes behind B.
    emit panelChanged();
    return shown;
}

void WindowDialogs::answer(bool confirmed, bool checked)
{
    if (!m_asked.empty() && !m_asked.front().panel.fieldName.isEmpty()) {
        answerText(false, {});
        return;
    }
    std::optional<Asked> answered = takeShown();
    // Panels from inform() and about() have no callback and simply close. A tick counts only where
    // the panel has a checkbox.
    if (answered && answered->answered)
        answered->answered({ confirmed, checked && !answered->panel.checkbox.isEmpty() });
}

void WindowDialogs::answerText(bool confirmed, const QString& text)
{
    // A refused confirmation leaves the panel shown. Past this check the queue is not empty, so
    // takeShown() returns a value.
    if (m_asked.empty() || m_asked.front().panel.fieldName.isEmpty() || (confirmed && text.isEmpty()))
        return;
    std::optional<Asked> answered = takeShown();
    answered->typed(confirmed ? std::optional<QString>(text) : std::nullopt);
}

void WindowDialogs::openLink(const QUrl& link)
{
    if (link.isValid() && (link.scheme() == QLatin1String("https") || link.scheme() == QLatin1String("http")))
        emit linkOpened(link);
}

void WindowDialogs::answerOther()
{
    // Checked before anything is removed, so a panel without a third button stays in place.
    if (m_asked.empty() || !m_asked.front().other)
        return;
    Asked answered = std::move(m_asked.front());
    m_asked.pop_front();
    emit panelChanged();
    answered.other();
}

} // namespace kelvane
