/*
 * Lets a benchmark run launcher code with nobody at the desk: a callback passed in is called
 * before the method returns, with an empty, default or postponing answer, so no run waits on a
 * dialog. Timings are then reduced to one figure by sorting.
 */
#pragma once

#include "app/platform_services.h"

#include <algorithm>
#include <vector>

// What the benchmarks share: a desktop that answers nothing, and the median they report.
namespace bench {

class SilentServices final : public kelvane::PlatformServices {
public:
    void confirm(const kelvane::Confirmation&, std::function<void(kelvane::ConfirmationAnswer)> answered) override
    {
        answered({});
    }
    void askText(const kelvane::TextQuestion&, std::function<void(std::optional<QString>)> answered) override
    {
        answered(std::nullopt);
    }
    void inform(const QString&) override { }
    void chooseItems(const QString&, kelvane::Choosable, std::function<void(const QList<QUrl>&)> chosen) override
    {
        chosen({});
    }
    std::optional<QString> moveToTrash(const QString&) override { return QStringLiteral("no Trash here"); }
    bool open(const QUrl&) override { return false; }
    void about(const kelvane::AboutPanel&) override { }
    void releaseNotes(const kelvane::ReleaseNotesPanel&, std::function<void(kelvane::NotesChoice)> chosen) override
    {
        chosen(kelvane::NotesChoice::Later);
    }
    void quit() override { }
};

// Sorts its own copy, so the caller's order stays. values must not be empty. An even count gives
// the upper middle value: 4, 1, 3, 2 sorts to 1, 2, 3, 4, and index 2 gives 3.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace bench
