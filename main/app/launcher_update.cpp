#include "app/launcher.h"
#include "app/qt_conversions.h"
#include "app/update_task.h"
#include "core/window/window_state.h"

namespace kelvane {

void Launcher::setNetworkTimeout(std::chrono::milliseconds timeout) { m_update->setTimeout(timeout); }

qint64 Launcher::downloadReceived() const { return m_update->received(); }
qint64 Launcher::downloadTotal() const { return m_update->total(); }

QString Launcher::updateOffer() const
{
    if (!m_newer)
        return {};
    switch (m_update->state()) {
    case UpdateTask::State::Idle:
        return toQString(kelvane::updateOffer(m_newer->version));
    case UpdateTask::State::FetchingSignature:
    case UpdateTask::State::Downloading:
        return QStringLiteral("Downloading Kelvane %1\u2026").arg(toQString(m_newer->version));
    case UpdateTask::State::Verifying:
        return QStringLiteral("Verifying\u2026");
    case UpdateTask::State::Installing:
    case UpdateTask::State::Relaunching:
        return QStringLiteral("Installing\u2026");
    }
    return {};
}

void Launcher::followUpdate()
{
    connect(this, &Launcher::newerChanged, this, &Launcher::updateOfferChanged);
    connect(m_update, &UpdateTask::stateChanged, this, &Launcher::updateOfferChanged);
    connect(m_update, &UpdateTask::found, this, [this](const Release& release) { setNewer(release); });
    connect(m_update, &UpdateTask::stateChanged, this, [this](UpdateTask::State state) {
        assign(m_updating, state != UpdateTask::State::Idle, &Launcher::updatingChanged);
    });
    connect(m_update, &UpdateTask::progressChanged, this, &Launcher::downloadProgressChanged);
    connect(m_update, &UpdateTask::transferChanged, this, &Launcher::updateDownloadChanged);
    connect(
        m_update, &UpdateTask::finished, this, [this](const std::optional<QString>& failure) { setError(failure); });
}

void Launcher::checkForUpdate(bool manual) { m_update->check(manual); }

void Launcher::updateLauncher()
{
    if (!m_newer || playing() || running() || m_updating)
        return;
    if (!m_update->verifiable(*m_newer)) {
        setError(QStringLiteral("This update can't be verified automatically. Download it from the release page."));
        m_services.open(toUrl(m_newer->page));
        return;
    }
    if (translocated()) {
        setError(translocatedText());
        return;
    }
    setError(std::nullopt);
    m_update->start(*m_newer);
}

void Launcher::cancelUpdate() { m_update->abort(); }

} // namespace kelvane
