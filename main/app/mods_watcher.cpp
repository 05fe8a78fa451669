#include "app/mods_watcher.h"

#include "app/qt_conversions.h"
#include "core/files.h"

#include <QFileSystemWatcher>
#include <algorithm>

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace kelvane {

namespace {

// Qt falls back to polling when the system has no notification instance left to give; that is exactly
// when this watcher should stay silent instead.
bool notificationsAvailable()
{
#if defined(__linux__)
    int probe = ::inotify_init1(IN_CLOEXEC);
    if (probe < 0)
        return false;
    ::close(probe);
#endif
    return true;
}

} // namespace

ModsWatcher::ModsWatcher(std::filesystem::path game, std::function<void()> refresh, QObject* parent)
    : QObject(parent)
    , m_game(std::move(game))
    , m_refresh(std::move(refresh))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleTime);
    connect(&m_settle, &QTimer::timeout, this, &ModsWatcher::settled);
}

void ModsWatcher::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    m_settle.stop();
    delete m_watcher;
    m_watcher = nullptr;
    if (!active || !notificationsAvailable())
        return;
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &ModsWatcher::notified);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &ModsWatcher::notified);
    watchWhatExists();
    noteSeen();
}

void ModsWatcher::setHeld(bool held)
{
    m_held = held;
    if (!held && m_active)
        settled();
}

void ModsWatcher::noteSeen()
{
    if (m_watcher)
        m_seen = state();
}

// The game folder is watched for Mods and KelvaneData appearing; a file replaced by a rename, as every
// save of Mods.ini is, drops out of the watch and is taken up again here.
void ModsWatcher::watchWhatExists()
{
    if (!m_watcher)
        return;
    QStringList wanted;
    for (const std::filesystem::path& path :
        { m_game, m_game / "Mods", m_game / "KelvaneData", m_game / "KelvaneData" / "Mods.ini" }) {
        QString name = toQString(path);
        std::error_code error;
        if (std::filesystem::exists(path, error) && !m_watcher->files().contains(name)
            && !m_watcher->directories().contains(name))
            wanted << name;
    }
    if (!wanted.isEmpty())
        m_watcher->addPaths(wanted); // what cannot be watched (limits reached) is left to the refresh button
}

void ModsWatcher::notified()
{
    watchWhatExists();
    if (!m_settle.isActive())
        m_settle.start();
}

void ModsWatcher::settled()
{
    if (m_held)
        return;
    std::string now = state();
    if (now == m_seen)
        return;
    m_seen = std::move(now);
    m_refresh();
}

// Hidden names are left out: a mod being added is unpacked under one and only counts once renamed.
std::string ModsWatcher::state() const
{
    std::vector<std::string> names;
    for (const DirectoryEntry& entry : directoryEntries(m_game / "Mods")) {
        if (!entry.name.starts_with('.'))
            names.push_back(entry.name + (entry.isDirectory ? "/" : ""));
    }
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names)
        text += name + '\0';
    std::optional<std::string> ini = readFile(m_game / "KelvaneData" / "Mods.ini");
    text += ini ? "\1" + *ini : "\2";
    return text;
}

} // namespace kelvane
