#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

class QFileSystemWatcher;
template <typename T> class QFutureWatcher;

namespace kelvane {

// Notices, through the platform's file notifications, when a folder in the game's Mods folder is added,
// removed or renamed, or Mods.ini is changed, and then asks for one refresh once the burst has settled.
// What counts as a change is the state the refresh reads (the names in Mods and the text of Mods.ini as
// far as the launcher reads it), so the launcher's own saves and refreshes, recorded with noteSeen, never
// ask for another one. Mods.ini is only ever read off the main thread, and only kept as a digest.
class ModsWatcher final : public QObject {
    Q_OBJECT

public:
    // How long after the first notification of a burst the refresh comes; later ones join it.
    static constexpr std::chrono::milliseconds settleTime { 400 };

    ModsWatcher(std::filesystem::path game, std::function<void()> refresh, QObject* parent = nullptr);

    // Starts or stops watching; starting takes the present state as seen. Where the system cannot watch
    // (no notifications left), nothing is watched and nothing is said.
    void setActive(bool active);
    // While held (during a game), a settled change waits; letting go refreshes if one is still due.
    void setHeld(bool held);
    // The present state is what the launcher shows now: after its own load or save.
    void noteSeen();

private:
    // One version of Mods.ini, told apart without reading it.
    struct Stamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::uint64_t size = 0;
        std::int64_t changed = 0;
        bool operator==(const Stamp&) const = default;
    };
    // A version of Mods.ini and the hash of what the launcher reads of it; no stamp when it could not be
    // read as one version.
    struct Digest {
        std::optional<Stamp> stamp;
        QByteArray hash;
    };
    struct State {
        std::string names;
        std::optional<Stamp> ini; // none: no Mods.ini that is a file
        QByteArray hash; // empty until known
    };
    using Identity = std::pair<std::uint64_t, std::uint64_t>;

    static std::optional<Stamp> stampAt(const std::filesystem::path& file);
    static Digest digestOf(const std::filesystem::path& file);
    static std::optional<Identity> identityOf(const std::filesystem::path& path);

    void notified();
    void settled();
    void changed(State now);
    void hashNext();
    void hashed(bool forSeen, const Digest& digest);
    void watchWhatExists();
    std::string names() const;

    std::filesystem::path m_game;
    std::function<void()> m_refresh;
    QFileSystemWatcher* m_watcher = nullptr;
    QHash<QString, Identity> m_watched; // what each watched path was when its watch was set
    QTimer m_settle;
    State m_seen;
    QFutureWatcher<Digest>* m_hashing = nullptr;
    bool m_seenHashWanted = false;
    bool m_checkWanted = false;
    bool m_active = false;
    bool m_held = false;
};

} // namespace kelvane
