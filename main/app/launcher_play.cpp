#include "app/game_run.h"
#include "app/launcher.h"
#include "app/qt_conversions.h"
#include "app/window_texts.h"
#include "core/mods/mod_sets.h"

namespace kelvane {

// The switched-on mods whose folders are gone, as one sentence, or nothing when there are none.
QString Launcher::missingText() const
{
    QStringList gone;
    for (const Mod& mod : mods()) {
        if (mod.enabled && mod.missing)
            gone << toQString(mod.name);
    }
    if (gone.isEmpty())
        return {};
    if (gone.size() == 1)
        //: %1 is a mod's name
        return tr("The mod %1 is on, but its folder is gone. Turn off %1 or put its folder back into Mods.")
            .arg(gone.first());
    //: %1 lists the mods' names
    return tr("The mods %1 are on, but their folders are gone. Turn off %1 or put their folders back into Mods.")
        .arg(listed(gone));
}

void Launcher::play()
{
    loadMods();
    if (QString missing = missingText(); !missing.isEmpty()) {
        setError(missing);
        return;
    }
    if (!unquarantine())
        return;
    m_playedMods = enabledModNames(mods());
    bool started = m_game->start(runtimeFolder(), toStdString(m_startMap));
    // The game runs without its log when the log cannot be written; the user is told once, and the
    // warning goes with the next start that can write it.
    if (const std::optional<QString>& failure = m_game->launchLogFailure()) {
        m_launchLogWarning = tr("The launch log could not be written: %1.").arg(*failure);
        setWarning(m_launchLogWarning);
    } else {
        if (m_launchLogWarning && m_warning == m_launchLogWarning)
            setWarning(std::nullopt);
        m_launchLogWarning.reset();
    }
    if (started)
        setError(std::nullopt);
}

bool Launcher::playing() const { return m_game->state() == GameRun::State::Playing; }

void Launcher::followGame()
{
    connect(m_game, &GameRun::stateChanged, this, [this] { m_modList->setPlaying(playing()); });
    connect(m_game, &GameRun::stateChanged, this, &Launcher::playingChanged);
    connect(m_game, &GameRun::startFailed, this, [this](const QString& reason) { setError(reason); });
    connect(m_game, &GameRun::exited, this, [this](const std::optional<QString>& failure) {
        updateModsNotice();
        if (failure)
            setError(*failure);
        gameEnded(failure);
    });
}

void Launcher::open(const QUrl& folder)
{
    std::error_code ignored;
    std::filesystem::create_directories(toPath(folder.toLocalFile()), ignored);
    // The player can still go there by hand, so the path is what the line gives.
    if (!m_services.open(folder))
        tell(tr("Could not open %1: no application opens folders.").arg(folder.toLocalFile()));
}

} // namespace kelvane
