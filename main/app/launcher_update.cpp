/*
 * Takes an update from offer to installation. UpdateTask does the work, and its signals set the
 * offered release, the updating flag and the error here, so followUpdate has to connect them
 * before a check's result can arrive. The offer's text is worked out anew from the release and the
 * task's state. Starting, skipping and reading the notes each need an offered release and no
 * update under way.
 */
#include "app/launcher.h"
#include "app/qt_conversions.h"
#include "app/release_notes.h"
#include "app/update_task.h"
#include "app/window_texts.h"
#include "core/window/window_state.h"

namespace kelvane {

void Launcher::setNetworkTimeout(std::chrono::milliseconds timeout) { m_update->setTimeout(timeout); }

qint64 Launcher::downloadReceived() const { return m_update->received(); }
qint64 Launcher::downloadTotal() const { return m_update->total(); }

QString Launcher::updateOffer() const
{
    if (!m_newer)
        return {};
    // Who owns the installed copy matters only while the task is idle; from then on the text
    // follows the task's progress.
    switch (m_update->state()) {
    case UpdateTask::State::Idle:
        switch (m_update->owner()) {
        case UpdateTask::Owner::User:
            //: %1 is a version number
            return tr("Kelvane %1 is available").arg(toQString(m_newer->version));
        case UpdateTask::Owner::Package:
            return tr("Kelvane %1 is available from your package manager.").arg(toQString(m_newer->version));
        case UpdateTask::Owner::System:
            return tr("Kelvane %1 is available \u2014 install it again to update.").arg(toQString(m_newer->version));
        }
        return {};
    case UpdateTask::State::FetchingSignature:
    case UpdateTask::State::Downloading:
        return tr("Downloading Kelvane %1\u2026").arg(toQString(m_newer->version));
    case UpdateTask::State::Verifying:
        return tr("Verifying\u2026");
    case UpdateTask::State::Installing:
    case UpdateTask::State::Relaunching:
        return tr("Installing\u2026");
    }
    return {};
}

void Launcher::followUpdate()
{
    // updateOffer reads both m_newer and the task's state, so a change of either announces the
    // text again.
    connect(this, &Launcher::newerChanged, this, &Launcher::updateOfferChanged);
    connect(m_update, &UpdateTask::stateChanged, this, &Launcher::updateOfferChanged);
    connect(m_update, &UpdateTask::found, this, [this](const Release& release) { setNewer(release); });
    // Every state but Idle counts as updating, so verifying and installing hold off a second start
    // just as downloading does.
    connect(m_update, &UpdateTask::stateChanged, this, [this](UpdateTask::State state) {
        assign(m_updating, state != UpdateTask::State::Idle, &Launcher::updatingChanged);
    });
    connect(m_update, &UpdateTask::progressChanged, this, &Launcher::downloadProgressChanged);
    connect(m_update, &UpdateTask::transferChanged, this, &Launcher::updateDownloadChanged);
    // A finish without a failure passes nothing on, which takes the place of an earlier error too.
    connect(
        m_update, &UpdateTask::finished, this, [this](const std::optional<QString>& failure) { setError(failure); });
}

void Launcher::checkForUpdate(bool manual) { m_update->check(manual); }

void Launcher::updateLauncher()
{
    // The notes panel's answer also ends up here, and a game may have started since it opened, so
    // the conditions are tested at the moment of the call.
    if (!m_newer || playing() || running() || m_updating || !updateReplaceable())
        return;
    // Tested before translocation, so a release that cannot be verified leads to its page wherever
    // the launcher runs from.
    if (!m_update->verifiable(*m_newer)) {
        setError(tr("This update can't be verified automatically. Download it from the release page."));
        m_services.open(toUrl(m_newer->page));
        return;
    }
    if (translocated()) {
        setError(translocatedText());
        return;
    }
    // Cleared before the start, so that a failure reported during start is not wiped.
    setError(std::nullopt);
    m_update->start(*m_newer);
}

void Launcher::cancelUpdate() { m_update->abort(); }

void Launcher::skipUpdate()
{
    if (!m_newer || m_updating)
        return;
    // The release is handed over before setNewer empties m_newer. The offer goes away even when
    // the choice could not be stored; the failure is then shown.
    std::optional<QString> failure = m_update->skip(*m_newer);
    setNewer(std::nullopt);
    if (failure)
        setError(failure);
}

void Launcher::whatsNew()
{
    if (!m_newer || m_updating)
        return;
    // Notes made of blanks alone count as none.
    QString notes = QString::fromStdString(m_newer->notes).trimmed();
    ReleaseNotesPanel panel { tr("What's New in Kelvane %1").arg(toQString(m_newer->version)),
        releaseNotesText(notes.isEmpty() ? tr("This release comes without notes.") : notes), updateReplaceable() };
    // The panel outlives nothing it was asked for: the release it answers for is the one offered when it
    // was opened, so a newer one found meanwhile is not skipped or installed by mistake.
    m_services.releaseNotes(panel, [this, shown = *m_newer](NotesChoice choice) {
        // An offer withdrawn meanwhile leaves m_newer empty, which differs from shown as well.
        if (m_newer != shown)
            return;
        if (choice == NotesChoice::Update)
            updateLauncher();
        else if (choice == NotesChoice::Skip)
            skipUpdate();
    });
}

bool Launcher::automaticChecks() const { return m_update->automaticChecks(); }

void Launcher::setAutomaticChecks(bool on)
{
    // An unchanged choice is neither stored nor announced.
    if (on == automaticChecks())
        return;
    std::optional<QString> failure = m_update->setAutomaticChecks(on);
    // Announced even when storing failed, and before the error is set.
    emit automaticChecksChanged();
    if (failure)
        setError(failure);
}

bool Launcher::updateReplaceable() const { return m_update->owner() == UpdateTask::Owner::User; }

} // namespace kelvane
