#include "app/launcher.h"
#include "core/engine_errors.h"
#include "core/launch_log.h"
#include "core/locations.h"
#include "core/runtime_arguments.h"
#include "core/text.h"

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

void Launcher::play()
{
    loadMods();
    if (auto missing = missingText(m_mods)) {
        setError(QString::fromStdString(*missing));
        return;
    }
    if (!unquarantine())
        return;

    std::error_code logFailure;
    FileDescriptor log = openFreshLaunchLog(launchLogURL(), logFailure);

    if (m_game && m_game->state() == QProcess::NotRunning) {
        m_game->deleteLater();
        m_game = nullptr;
    }
    auto* game = new QProcess(this);
    QString gamePath = QString::fromStdString(gameURL().string());
    QStringList arguments;
    std::optional<std::string> map = m_startMap ? std::optional<std::string>(m_startMap->toStdString()) : std::nullopt;
    for (const std::string& argument : playArguments(gameURL(), map))
        arguments << QString::fromStdString(argument);
    game->setProgram(QString::fromStdString((runtimeFolder() / "Kelvane").string()));
    game->setArguments(arguments);
    game->setWorkingDirectory(gamePath);
    game->setStandardInputFile(QProcess::nullDevice());
    // The game gets the log already open rather than its name, so what it writes lands in the file just
    // made and nowhere a link or fifo put in its place since would lead. Without a log it keeps the
    // launcher's own output, and the user is told once.
    game->setProcessChannelMode(QProcess::ForwardedChannels);
    if (log.value >= 0) {
        int descriptor = log.value;
        game->setChildProcessModifier([descriptor] {
            ::dup2(descriptor, STDOUT_FILENO);
            ::dup2(descriptor, STDERR_FILENO);
        });
        if (m_launchLogWarning && m_warning == m_launchLogWarning)
            setWarning(std::nullopt);
        m_launchLogWarning.reset();
    } else {
        m_launchLogWarning = QStringLiteral("The launch log could not be written: %1.")
                                 .arg(QString::fromStdString(logFailure.message()));
        setWarning(m_launchLogWarning);
    }
    connect(game, &QProcess::finished, this, [this, game](int status) {
        if (game == m_game)
            gameFinished(status);
    });
    connect(game, &QProcess::errorOccurred, this, [this, game](QProcess::ProcessError failure) {
        if (failure == QProcess::FailedToStart && game == m_game)
            setError(game->errorString());
    });
    m_game = game;
    game->start();
    if (!game->waitForStarted(-1))
        return;
    setPlaying(true);
    setError(std::nullopt);
}

void Launcher::gameFinished(int status)
{
    setPlaying(false);
    updateModsNotice();
    if (status == 0)
        return;
    // A stray bad byte in a crashing engine's log must not hide the line that says why it stopped.
    // Only the log's last lines are read: they hold the engine's message, and a long log must not keep the
    // window waiting.
    std::string log = replacingInvalidUtf8(launchLogTail(launchLogURL()).value_or(std::string()));
    setError(QString::fromStdString(errorBanner(log, status, "More \u2192 Open Logs.")));
}

void Launcher::keepGameRunning()
{
    if (!m_game || m_game->state() == QProcess::NotRunning)
        return;
    m_game->disconnect(this);
    m_game->setParent(nullptr);
    gamesLeftRunning().push_back(m_game);
    m_game = nullptr;
}

void Launcher::open(const QUrl& folder)
{
    std::error_code ignored;
    std::filesystem::create_directories(folder.toLocalFile().toStdString(), ignored);
    m_services.open(folder);
}

} // namespace kelvane
