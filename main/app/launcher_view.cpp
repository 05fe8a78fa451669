#include "app/launcher.h"
#include "app/qt_conversions.h"
#include "core/game/locations.h"
#include "core/mods/mod_install.h"
#include "core/window/window_state.h"

#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace kelvane {

void Launcher::announceViewChanges()
{
    for (auto field : { &Launcher::inputsChanged, &Launcher::runningChanged, &Launcher::playingChanged,
             &Launcher::installedChanged, &Launcher::updatingChanged, &Launcher::addingModChanged })
        connect(this, field, this, &Launcher::viewChanged);
    for (auto field : { &Launcher::stepChanged, &Launcher::runningChanged })
        connect(this, field, this, &Launcher::phasesChanged);
    for (auto field : { &Launcher::startMapChanged, &Launcher::startMapsChanged })
        connect(this, field, this, &Launcher::startMapChoiceChanged);
    for (auto field : { &Launcher::modsNoticeChanged, &Launcher::noticeFixesChanged })
        connect(this, field, this, &Launcher::noticeRowsChanged);
    for (auto field : { &Launcher::downloadProgressChanged, &Launcher::updatingChanged })
        connect(this, field, this, &Launcher::updateDownloadChanged);
    // A tool may report a million fractions a second; the bar needs one a frame, and a binding
    // re-evaluated per line would keep the window from painting.
    m_progressFrame = new QTimer(this);
    m_progressFrame->setSingleShot(true);
    m_progressFrame->setInterval(16);
    connect(m_progressFrame, &QTimer::timeout, this, &Launcher::shownProgressChanged);
    connect(this, &Launcher::progressChanged, this, [this] {
        if (!m_progressFrame->isActive())
            m_progressFrame->start();
    });
}

bool Launcher::setup() const { return showsSetup(m_installed, running(), !m_inputs.isEmpty()); }

QString Launcher::statusText() const { return toQString(statusRow(running(), playing(), m_installed).text); }

QString Launcher::statusColour() const { return toQString(statusRow(running(), playing(), m_installed).colour); }

bool Launcher::updateAllowed() const { return !running() && !playing(); }

QString Launcher::updateHelp() const { return toQString(kelvane::updateHelp(playing())); }

QVariantMap Launcher::editionLabel(const QString& edition) const
{
    EditionLabel label = kelvane::editionLabel(edition.toStdString());
    return { { "name", toQString(label.name) }, { "word", toQString(label.chip.text) },
        { "colour", toQString(label.chip.colour) } };
}

QList<QUrl> Launcher::fileLocations(const QList<QUrl>& locations) const
{
    QList<QUrl> files;
    for (const QUrl& location : locations) {
        if (location.isLocalFile() && !location.toLocalFile().isEmpty())
            files << location;
    }
    return files;
}

void Launcher::openLink(const QUrl& link)
{
    if (!link.isValid() || (link.scheme() != QLatin1String("https") && link.scheme() != QLatin1String("http")))
        return;
    if (!m_services.open(link))
        tell(QStringLiteral("Could not open %1: no application opens web links.").arg(link.toString()));
}

void Launcher::shown()
{
    if (m_shown)
        return;
    m_shown = true;
    checkForUpdate(false);
    // What installs killed in an earlier run left can be gigabytes, so it goes off this thread.
    (void)QtConcurrent::run([game = gameURL()] { removeAbandonedStaging(game); });
    loadMods();
    connect(this, &Launcher::installedChanged, this, &Launcher::loadMods);
}

void Launcher::about()
{
    // The panel shows the bundle's own version, as the header does, and none when Info.plist names none.
    m_services.about({ QStringLiteral("Kelvane Launcher"), versionText().trimmed(), credits() });
}

} // namespace kelvane
