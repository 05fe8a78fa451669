#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>

class QProcess;

namespace kelvane {

// The game: the engine runtime started on the installed game with its output in the launch log. A game
// is never stopped by the launcher, not even when this object goes: it is left running then.
class GameRun final : public QObject {
    Q_OBJECT

public:
    enum class State { Idle, Playing };
    Q_ENUM(State)

    explicit GameRun(QObject* parent = nullptr);
    ~GameRun() override;

    State state() const { return m_state; }

    // Starts the runtime in runtime on the installed game, at map or with the normal start, and waits
    // until it runs; false when it could not be started (announced with startFailed).
    bool start(const std::filesystem::path& runtime, const std::optional<std::string>& map);
    // Why the latest start could not write the launch log (the game then keeps the launcher's output), or
    // nothing when it could.
    const std::optional<QString>& launchLogFailure() const { return m_launchLogFailure; }

signals:
    void stateChanged(kelvane::GameRun::State state);
    void startFailed(const QString& reason);
    // The game ended; failure is the banner for a game that did not end well, from the log's last lines.
    void exited(const std::optional<QString>& failure);

private:
    void setState(State state);
    void finished(int status);
    void keepRunning();

    State m_state = State::Idle;
    QProcess* m_game = nullptr;
    std::optional<QString> m_launchLogFailure;
};

} // namespace kelvane
