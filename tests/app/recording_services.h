#pragma once

#include "app/platform_services.h"

#include <QStringList>
#include <deque>

namespace kelvane::testing {

// Answers the launcher's dialogs from a queue the test fills and records everything it was asked.
// The Trash is the real one (under the test's temporary home), so files really move.
class RecordingServices final : public PlatformServices {
public:
    std::deque<ConfirmationAnswer> answers; // an empty queue answers Cancel
    std::deque<QList<QUrl>> choices; // an empty queue cancels the open panel
    std::vector<Confirmation> questions;
    std::deque<std::optional<QString>> texts; // an empty queue cancels a text question
    std::vector<TextQuestion> textQuestions;
    QStringList alerts;
    QStringList panelMessages;
    std::vector<Choosable> choosables;
    QStringList trashed;
    QList<QUrl> opened;
    bool opens = true; // whether the desktop has an application for what is opened
    std::vector<AboutPanel> aboutPanels;
    std::vector<ReleaseNotesPanel> notesPanels;
    std::deque<NotesChoice> notesChoices; // an empty queue answers Later
    int quitRequests = 0;

    void confirm(const Confirmation& question, std::function<void(ConfirmationAnswer)> answered) override
    {
        questions.push_back(question);
        ConfirmationAnswer answer;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        answered(answer);
    }
    void askText(const TextQuestion& question, std::function<void(std::optional<QString>)> answered) override
    {
        textQuestions.push_back(question);
        std::optional<QString> text;
        if (!texts.empty()) {
            text = texts.front();
            texts.pop_front();
        }
        answered(text);
    }
    void inform(const QString& message) override { alerts << message; }
    void chooseItems(
        const QString& message, Choosable choosable, std::function<void(const QList<QUrl>&)> chosen) override
    {
        panelMessages << message;
        choosables.push_back(choosable);
        QList<QUrl> chosenItems;
        if (!choices.empty()) {
            chosenItems = choices.front();
            choices.pop_front();
        }
        chosen(chosenItems);
    }
    std::optional<QString> moveToTrash(const QString& path) override;
    bool open(const QUrl& location) override
    {
        opened << location;
        return opens;
    }
    void about(const AboutPanel& panel) override { aboutPanels.push_back(panel); }
    void releaseNotes(const ReleaseNotesPanel& panel, std::function<void(NotesChoice)> chosen) override
    {
        notesPanels.push_back(panel);
        NotesChoice choice = NotesChoice::Later;
        if (!notesChoices.empty()) {
            choice = notesChoices.front();
            notesChoices.pop_front();
        }
        chosen(choice);
    }
    void quit() override { ++quitRequests; }
};

} // namespace kelvane::testing
