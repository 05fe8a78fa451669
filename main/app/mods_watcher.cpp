#include "app/mods_watcher.h"

#include "app/platform.h"
#include "app/qt_conversions.h"
#include "core/files/file_descriptor.h"
#include "core/files/files.h"
#include "core/mods/mods_ini.h"

#include <QCryptographicHash>
#include <QFileSystemWatcher>
#include <QFutureWatcher>
#include <QtConcurrent>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kelvane {

std::optional<ModsWatcher::Stamp> ModsWatcher::stampAt(const std::filesystem::path& file)
{
    struct stat status { };
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return Stamp { static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
        static_cast<std::uint64_t>(status.st_size), platform::changeTime(status) };
}

// The launcher reads at most modsIniLimit bytes and keeps nothing of a larger file, so one byte more
// tells everything it could see; the bytes go through the hash a buffer at a time and are not kept.
ModsWatcher::Digest ModsWatcher::digestOf(const std::filesystem::path& file)
{
    // O_NONBLOCK keeps a fifo in place of the file from hanging the open; only regular files are read.
    FileDescriptor descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat before { };
    if (descriptor.value < 0 || ::fstat(descriptor.value, &before) != 0 || !S_ISREG(before.st_mode))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> buffer(65536);
    std::size_t left = modsIniLimit + 1;
    while (left > 0) {
        ssize_t got = ::read(descriptor.value, buffer.data(), std::min(buffer.size(), left));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {};
        if (got == 0)
            break;
        hash.addData(QByteArrayView(buffer.data(), got));
        left -= static_cast<std::size_t>(got);
    }
    // Written to while it was read, the hash belongs to no one version.
    struct stat after { };
    if (::fstat(descriptor.value, &after) != 0 || after.st_size != before.st_size
        || platform::changeTime(after) != platform::changeTime(before))
        return {};
    return { Stamp { static_cast<std::uint64_t>(before.st_dev), static_cast<std::uint64_t>(before.st_ino),
                 static_cast<std::uint64_t>(before.st_size), platform::changeTime(before) },
        hash.result() };
}

std::optional<ModsWatcher::Identity> ModsWatcher::identityOf(const std::filesystem::path& path)
{
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return Identity { static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino) };
}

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
    // A hash still running finishes unheard.
    delete m_hashing;
    m_hashing = nullptr;
    m_seenHashWanted = m_checkWanted = false;
    delete m_watcher;
    m_watcher = nullptr;
    m_watched.clear();
    if (!active || !platform::fileNotificationsAvailable())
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

// What is taken here must be the state of this moment, or a change made just after the launcher's own
// read would pass as seen: the names and Mods.ini's stamp are, and the hash of that version follows.
void ModsWatcher::noteSeen()
{
    if (!m_watcher)
        return;
    State now { names(), stampAt(modsIniURL(m_game)), {} };
    if (now.ini && now.ini == m_seen.ini)
        now.hash = m_seen.hash;
    m_seen = std::move(now);
    m_seenHashWanted = m_seen.ini && m_seen.hash.isEmpty();
    hashNext();
}

// The game folder is watched for Mods and KelvaneData appearing. A file replaced by a rename, as every
// save of Mods.ini is, or a folder replaced by another or by a link, leaves its watch on what was renamed
// away: each watch is set again when its path has come to name something else.
void ModsWatcher::watchWhatExists()
{
    if (!m_watcher)
        return;
    for (const std::filesystem::path& path : { m_game, m_game / "Mods", m_game / "KelvaneData", modsIniURL(m_game) }) {
        QString name = toQString(path);
        std::optional<Identity> now = identityOf(path);
        bool watched = m_watcher->files().contains(name) || m_watcher->directories().contains(name);
        if (watched && now && m_watched.value(name) == *now)
            continue;
        if (watched)
            m_watcher->removePath(name);
        m_watched.remove(name);
        if (now && m_watcher->addPath(name)) // what cannot be watched (limits reached) is left to the refresh button
            m_watched.insert(name, *now);
    }
}

void ModsWatcher::notified()
{
    watchWhatExists();
    if (!m_settle.isActive())
        m_settle.start();
}

void ModsWatcher::settled()
{
    if (m_held || !m_watcher)
        return;
    State now { names(), stampAt(modsIniURL(m_game)), {} };
    if (now.names == m_seen.names && now.ini == m_seen.ini)
        return;
    if (now.names != m_seen.names || !now.ini || !m_seen.ini) {
        changed(std::move(now));
        return;
    }
    // Only Mods.ini's stamp moved, as a save of the same text moves it: its text decides.
    m_checkWanted = true;
    hashNext();
}

void ModsWatcher::changed(State now)
{
    m_seen = std::move(now);
    m_seenHashWanted = m_seen.ini && m_seen.hash.isEmpty();
    hashNext();
    m_refresh();
}

// One hash at a time, the seen version's first, so a check finds it to compare with.
void ModsWatcher::hashNext()
{
    if (m_hashing || !(m_seenHashWanted || m_checkWanted))
        return;
    bool forSeen = m_seenHashWanted;
    (forSeen ? m_seenHashWanted : m_checkWanted) = false;
    m_hashing = new QFutureWatcher<Digest>(this);
    connect(m_hashing, &QFutureWatcherBase::finished, this, [this, forSeen] {
        Digest digest = m_hashing->result();
        m_hashing->deleteLater();
        m_hashing = nullptr;
        hashed(forSeen, digest);
        hashNext();
    });
    m_hashing->setFuture(QtConcurrent::run(&ModsWatcher::digestOf, modsIniURL(m_game)));
}

void ModsWatcher::hashed(bool forSeen, const Digest& digest)
{
    bool seenVersion = digest.stamp && digest.stamp == m_seen.ini;
    if (seenVersion && m_seen.hash.isEmpty())
        m_seen.hash = digest.hash;
    if (forSeen || m_held || seenVersion)
        return; // a check while held is made again when the hold ends
    if (m_seenHashWanted) {
        m_checkWanted = true; // the launcher saw a newer version meanwhile; compare with that one
        return;
    }
    if (digest.stamp && !m_seen.hash.isEmpty() && digest.hash == m_seen.hash) {
        m_seen.ini = digest.stamp;
        return;
    }
    // A file that could not be read as one version counts as changed: a refresh too many is harmless.
    changed({ names(), digest.stamp, digest.hash });
}

// Hidden names are left out: a mod being added is unpacked under one and only counts once renamed.
std::string ModsWatcher::names() const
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
    return text;
}

} // namespace kelvane
