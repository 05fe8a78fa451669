/*
 * Derives what the window shows from the launcher's fields and handles the window's first
 * appearance. windowState gathers the fields into one value, from which free functions decide the
 * status, the tone and what is allowed, while announceViewChanges chains the field signals to the
 * signals the views follow. On appearance, showing takes over the mod list once, and shown makes
 * sure of that before it starts the update check and the cleanup of staging folders.
 */
#include "app/launcher.h"
#include "app/qt_conversions.h"
#include "app/window_texts.h"
#include "core/game/locations.h"
#include "core/mods/mod_install.h"
#include "core/update/bundle_info.h"
#include "core/window/window_state.h"

#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace kelvane {

void Launcher::announceViewChanges()
{
    using Fields = std::initializer_list<void (Launcher::*)()>;
    // Some signals stand in several lists: runningChanged raises both viewChanged and
    // phasesChanged, and updatingChanged also raises updateDownloadChanged, because updateDownload
    // reads m_updating.
    for (auto field : Fields { &Launcher::inputsChanged, &Launcher::runningChanged, &Launcher::playingChanged,
             &Launcher::installedChanged, &Launcher::updatingChanged, &Launcher::addingModChanged })
        connect(this, field, this, &Launcher::viewChanged);
    for (auto field : Fields { &Launcher::stepChanged, &Launcher::runningChanged })
        connect(this, field, this, &Launcher::phasesChanged);
    for (auto field : Fields { &Launcher::startMapChanged, &Launcher::startMapsChanged })
        connect(this, field, this, &Launcher::startMapChoiceChanged);
    for (auto field : Fields { &Launcher::downloadProgressChanged, &Launcher::updatingChanged })
        connect(this, field, this, &Launcher::updateDownloadChanged);
    // A tool may report a million fractions a second; the bar needs one a frame, and a binding
    // re-evaluated per line would keep the window from painting.
    m_progressFrame = new QTimer(this);
    m_progressFrame->setSingleShot(true);
    m_progressFrame->setInterval(16);
    connect(m_progressFrame, &QTimer::timeout, this, &Launcher::shownProgressChanged);
    // A running timer is left alone, since restarting it on each report would put off the timeout
    // for as long as reports keep coming. Reports at 0, 5 and 10 ms give one shownProgressChanged
    // at about 16 ms, which comes after the last of them, so the final value is not lost.
    connect(this, &Launcher::progressChanged, this, [this] {
        if (!m_progressFrame->isActive())
            m_progressFrame->start();
    });
}

WindowState Launcher::windowState() const
{
    // The values are matched to WindowState's members by position alone; two flags swapped here
    // would still compile.
    return { m_installed, running(), playing(), m_updating, !m_inputs.isEmpty(), m_addingMod, step() };
}

bool Launcher::setup() const { return showsSetup(windowState()); }

QString Launcher::statusText() const { return translated(statusRow(windowState()).text); }

tones::Tone Launcher::statusTone() const { return toTone(statusRow(windowState()).tone); }

bool Launcher::updateAllowed() const { return kelvane::updateAllowed(windowState()); }

QString Launcher::updateHelp() const { return translated(kelvane::updateHelp(windowState())); }

// An unknown edition is looked up as the empty string, so the same function chooses its chip.
EditionChipLabel Launcher::editionChip() const { return editionLabel(m_edition.value_or(QString())); }

EditionChipLabel Launcher::editionLabel(const QString& edition) const
{
    EditionLabel label = kelvane::editionLabel(edition.toStdString());
    return { toQString(label.name), translated(label.chip.text), toTone(label.chip.tone) };
}

QList<QUrl> Launcher::fileLocations(const QList<QUrl>& locations) const
{
    QList<QUrl> files;
    for (const QUrl& location : locations) {
        // A file URL can have an empty path, so being local is not enough.
        if (location.isLocalFile() && !location.toLocalFile().isEmpty())
            files << location;
    }
    return files;
}

void Launcher::openLink(const QUrl& link)
{
    // Links of other schemes are dropped without a message. QUrl keeps schemes in lower case, so
    // "HTTPS" passes too.
    if (!link.isValid() || (link.scheme() != QLatin1String("https") && link.scheme() != QLatin1String("http")))
        return;
    if (!m_services.open(link))
        tell(tr("Could not open %1: no application opens web links.").arg(link.toString()));
}

void Launcher::showing()
{
    if (m_showing)
        return;
    // Set before the list is taken: from here on scanModsAhead starts no further walk.
    m_showing = true;
    takeModsAhead();
    // Connected after the first load, so an earlier installedChanged does not walk the folders.
    // The guard above keeps a second connection from being made, which would load the list twice
    // for each change.
    connect(this, &Launcher::installedChanged, this, &Launcher::loadMods);
}

void Launcher::shown()
{
    // Covers the case where showing has not run yet; otherwise it returns at once.
    showing();
    if (m_shown)
        return;
    m_shown = true;
    // Passed as not manual, unlike a check the user asks for.
    if (automaticChecks())
        checkForUpdate(false);
    // What installs killed in an earlier run left can be gigabytes, so it goes off this thread.
    (void)QtConcurrent::run([game = gameURL()] { removeAbandonedStaging(game); });
}

void Launcher::about()
{
    // The panel shows the bundle's own version, as the header does, and none when Info.plist names none.
    std::optional<std::string> version
        = m_bundle ? bundleVersion(*m_bundle / "Contents" / "Info.plist") : std::optional<std::string>();
    m_services.about({ tr("Kelvane Launcher"), toQString(version.value_or("")).trimmed(), credits() });
}

} // namespace kelvane
