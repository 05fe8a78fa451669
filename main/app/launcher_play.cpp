#include "app/game_run.h"
#include "app/launcher.h"
#include "app/qt_conversions.h"

namespace kelvane {

void Launcher::play()
{
    loadMods();
    if (auto missing = missingText(m_mods)) {
        setError(toQString(*missing));
        return;
    }
    if (!unquarantine())
        return;
    if (m_game->start(runtimeFolder(), toStdString(m_startMap)))
        setError(std::nullopt);
}

bool Launcher::playing() const { return m_game->state() == GameRun::State::Playing; }

void Launcher::followGame()
{
    connect(m_game, &GameRun::stateChanged, this, &Launcher::playingChanged);
    connect(m_game, &GameRun::startFailed, this, [this](const QString& reason) { setError(reason); });
    connect(m_game, &GameRun::exited, this, [this](const std::optional<QString>& failure) {
        updateModsNotice();
        if (failure)
            setError(*failure);
    });
}

void Launcher::open(const QUrl& folder)
{
    std::error_code ignored;
    std::filesystem::create_directories(toPath(folder.toLocalFile()), ignored);
    m_services.open(folder);
}

} // namespace kelvane
