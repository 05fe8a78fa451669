/*
 * Archives to add wait in one queue and are installed one at a time on a worker thread. As each
 * install finishes, a handler on the launcher's thread reloads the mod list and starts the next.
 * Adding and fixing are both refused while a game runs or none is installed.
 */
#include "app/launcher.h"
#include "app/mods_watcher.h"
#include "app/qt_conversions.h"
#include "app/window_texts.h"
#include "core/game/locations.h"
#include "core/mods/mod_fix.h"
#include "core/mods/mod_install.h"

#include <QFutureWatcher>
#include <QtConcurrent>

// The mod tools beyond switching and ordering: adding a mod from its archive, fixing one unpacked one
// level too deep, and following changes made to the Mods folder from outside.
namespace kelvane {

void Launcher::setWatchMods(bool watch)
{
    // The watcher is made on the first call, even one that turns watching off, and then kept.
    if (!m_modsWatcher) {
        m_modsWatcher = new ModsWatcher(
            gameURL(), [this] { loadMods(); }, this);
        connect(this, &Launcher::installedChanged, m_modsWatcher,
            [this] { m_modsWatcher->setActive(m_watchMods && m_installed); });
        // The list is read-only while a game runs; what changed meanwhile is taken up when it ends.
        connect(this, &Launcher::playingChanged, m_modsWatcher, [this] { m_modsWatcher->setHeld(playing()); });
        // The signal reports only later changes, so a game already running has to be passed on
        // here.
        m_modsWatcher->setHeld(playing());
    }
    assign(m_watchMods, watch, &Launcher::watchModsChanged);
    m_modsWatcher->setActive(m_watchMods && m_installed);
}

void Launcher::noteModsSeen()
{
    // Loads and saves call this whether or not a watcher was ever made.
    if (m_modsWatcher)
        m_modsWatcher->noteSeen();
}

void Launcher::addMod(const QUrl& archive)
{
    if (playing() || !m_installed)
        return;
    // Only an archive that finds the queue idle clears the old error; one added during an install
    // leaves earlier failures showing.
    if (!m_addingMod && m_modArchives.isEmpty())
        setError(std::nullopt);
    m_modArchives << archive;
    if (!m_addingMod)
        addNextMod();
}

void Launcher::addNextMod()
{
    if (m_modArchives.isEmpty()) {
        assign(m_addingMod, false, &Launcher::addingModChanged);
        return;
    }
    QUrl archive = m_modArchives.takeFirst();
    if (!archive.isLocalFile()) {
        setError(tr("Could not add %1: it is not a file on this computer.").arg(archive.fileName()));
        addNextMod();
        return;
    }
    // Stays true between archives until the queue is empty, so addMod never starts a second
    // install alongside.
    assign(m_addingMod, true, &Launcher::addingModChanged);
    std::filesystem::path path = archive.toLocalFile().toStdString();
    auto* unpacking = new QFutureWatcher<ModInstall>(this);
    connect(unpacking, &QFutureWatcherBase::finished, this, [this, unpacking] {
        ModInstall result = unpacking->result();
        unpacking->deleteLater();
        if (const auto* failure = std::get_if<Failure>(&result))
            setError(translated(failure->sentence, failure->text));
        loadMods();
        addNextMod();
    });
    // The game's path is read here and copied, so the worker never touches the launcher.
    unpacking->setFuture(QtConcurrent::run([path, game = gameURL()] { return installMod(path, game); }));
}

void Launcher::chooseMod()
{
    QString prompt = tr("A mod's %1 archive").arg(archiveKinds());
    m_services.chooseItems(prompt, Choosable::Files, [this](const QList<QUrl>& archives) {
        for (const QUrl& archive : archives)
            addMod(archive);
    });
}

void Launcher::fixMod(const QString& name)
{
    if (playing() || !m_installed)
        return;
    // Unqualified, the name would find this member function, not the free one.
    if (auto failure = kelvane::fixMod(gameURL(), name.toStdString()))
        setError(tr("Could not fix %1: %2: %3.").arg(name, toQString(failure->path), toQString(failure->reason)));
    loadMods();
}

} // namespace kelvane
