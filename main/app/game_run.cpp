#include "app/game_run.h"

#include "app/qt_conversions.h"
#include "core/game/engine_errors.h"
#include "core/game/launch_log.h"
#include "core/game/locations.h"
#include "core/game/runtime_arguments.h"
#include "core/text/text.h"
#include "core/text/unicode_text.h"

#include <QCoreApplication>
#include <QProcess>
#include <unistd.h>

namespace kelvane {

namespace {

// Games that outlived their launcher object. A running game is never stopped by the launcher, and
// deleting its process object would kill it, so the objects stay until the application ends.
std::vector<QProcess*>& gamesLeftRunning()
{
    static auto* games = new std::vector<QProcess*>;
    return *games;
}

} // namespace

GameRun::GameRun(QObject* parent)
    : QObject(parent)
{
}

GameRun::~GameRun() { keepRunning(); }

bool GameRun::start(const std::filesystem::path& runtime, const std::optional<std::string>& map)
{
    std::optional<Failure> logFailure;
    FileDescriptor log = openFreshLaunchLog(launchLogURL(), logFailure);
    m_launchLogFailure = log.value >= 0 ? std::nullopt : std::optional<QString>(toQString(logFailure->reason));

    if (m_game && m_game->state() == QProcess::NotRunning) {
        m_game->deleteLater();
        m_game = nullptr;
    }
    auto* game = new QProcess(this);
    QString gamePath = toQString(gameURL());
    QStringList arguments;
    for (const std::string& argument : playArguments(gameURL(), map))
        arguments << toQString(argument);
    game->setProgram(toQString(runtime / "Kelvane"));
    game->setArguments(arguments);
    game->setWorkingDirectory(gamePath);
    game->setStandardInputFile(QProcess::nullDevice());
    // The game gets the log already open rather than its name, so what it writes lands in the file just
    // made and nowhere a link or fifo put in its place since would lead. Without a log it keeps the
    // launcher's own output.
    game->setProcessChannelMode(QProcess::ForwardedChannels);
    if (log.value >= 0) {
        int descriptor = log.value;
        game->setChildProcessModifier([descriptor] {
            ::dup2(descriptor, STDOUT_FILENO);
            ::dup2(descriptor, STDERR_FILENO);
        });
    }
    connect(game, &QProcess::finished, this, [this, game](int status) {
        if (game == m_game)
            finished(status);
    });
    connect(game, &QProcess::errorOccurred, this, [this, game](QProcess::ProcessError failure) {
        if (failure == QProcess::FailedToStart && game == m_game)
            emit startFailed(game->errorString());
    });
    m_game = game;
    game->start();
    if (!game->waitForStarted(-1))
        return false;
    setState(State::Playing);
    return true;
}

void GameRun::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void GameRun::finished(int status)
{
    setState(State::Idle);
    if (status == 0) {
        emit exited(std::nullopt);
        return;
    }
    // A stray bad byte in a crashing engine's log must not hide the line that says why it stopped.
    // Only the log's last lines are read: they hold the engine's message, and a long log must not keep the
    // window waiting.
    std::string log = replacingInvalidUtf8(launchLogTail(launchLogURL()).value_or(std::string()));
    //: the menu path to the logs, as the menu names it
    QString where = QCoreApplication::translate("kelvane::Launcher", "More \u2192 Open Logs.");
    if (std::optional<std::string> line = errorLine(log, status))
        //: %2 is the engine's own line, %3 where the log is
        emit exited(QCoreApplication::translate(
            "kelvane::Launcher", "The game stopped with an error (code %1): %2 See the log: %3")
                        .arg(QString::number(status), toQString(trimmedSpacesAndTabs(*line)), where));
    else
        //: %2 is where the log is
        emit exited(QCoreApplication::translate(
            "kelvane::Launcher", "The game stopped with an error (code %1). See the log: %2")
                        .arg(QString::number(status), where));
}

void GameRun::keepRunning()
{
    if (!m_game || m_game->state() == QProcess::NotRunning)
        return;
    m_game->disconnect(this);
    m_game->setParent(nullptr);
    gamesLeftRunning().push_back(m_game);
    m_game = nullptr;
}

} // namespace kelvane
