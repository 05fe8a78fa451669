#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

class QFileSystemWatcher;

namespace kelvane {

// Notices, through the platform's file notifications, when a folder in the game's Mods folder is added,
// removed or renamed, or Mods.ini is changed, and then asks for one refresh once the burst has settled.
// What counts as a change is the state the refresh reads (the names in Mods and the text of Mods.ini),
// so the launcher's own saves and refreshes, recorded with noteSeen, never ask for another one.
class ModsWatcher final : public QObject {
    Q_OBJECT

public:
    // How long after the first notification of a burst the refresh comes; later ones join it.
    static constexpr std::chrono::milliseconds settleTime { 400 };

    ModsWatcher(std::filesystem::path game, std::function<void()> refresh, QObject* parent = nullptr);

    // Starts or stops watching; starting takes the present state as seen. Where the system cannot watch
    // (no notifications left), nothing is watched and nothing is said.
    void setActive(bool active);
    bool active() const { return m_active; }
    // While held (during a game), a settled change waits; letting go refreshes if one is still due.
    void setHeld(bool held);
    // The present state is what the launcher shows now: after its own load or save.
    void noteSeen();

private:
    void notified();
    void settled();
    void watchWhatExists();
    std::string state() const;

    std::filesystem::path m_game;
    std::function<void()> m_refresh;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer m_settle;
    std::string m_seen;
    bool m_active = false;
    bool m_held = false;
};

} // namespace kelvane
