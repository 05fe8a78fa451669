#include "app/launcher.h"
#include "app/qt_conversions.h"
#include "app/setup_run.h"
#include "core/game/game_removal.h"
#include "core/game/install_marker.h"
#include "core/game/locations.h"
#include "core/game/settings_reset.h"

namespace kelvane {

void Launcher::resetSettings()
{
    m_services.confirm(
        {
            QStringLiteral("Reset settings?"),
            QStringLiteral("Video, sound and control settings go back to the game's defaults. Saved games are kept."),
            std::nullopt,
            QStringLiteral("Reset"),
            QStringLiteral("Cancel"),
        },
        [this](ConfirmationAnswer answer) {
            if (answer.confirmed)
                moveSettingsToTrash();
        });
}

void Launcher::moveSettingsToTrash()
{
    for (const char* name : { "Default.ini", "DefUser.ini" }) {
        std::filesystem::path file = settingsURL() / name;
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, error)))
            continue;
        // A file still there keeps its settings, so saying they were reset would be untrue.
        if (std::optional<QString> reason = m_services.moveToTrash(toQString(file))) {
            setError(QStringLiteral("Could not reset settings: %1: %2").arg(toQString(file), *reason));
            return;
        }
    }
    tell(QStringLiteral("Settings reset."));
}

void Launcher::resetPad()
{
    m_services.confirm(
        {
            QStringLiteral("Reset gamepad bindings?"),
            QStringLiteral("The gamepad buttons and the left stick go back to their default actions. Keyboard and "
                           "mouse bindings and all other settings are kept."),
            std::nullopt,
            QStringLiteral("Reset"),
            QStringLiteral("Cancel"),
        },
        [this](ConfirmationAnswer answer) {
            if (answer.confirmed)
                removePadBindings();
        });
}

void Launcher::removePadBindings()
{
    // Files that cannot be rewritten are skipped, so what is left is counted again before saying it went.
    padRebound(gameURL(), PadLines::remove);
    if (padRebound(gameURL(), PadLines::count) > 0)
        setError(QStringLiteral("Could not reset the gamepad bindings: a settings file could not be rewritten."));
    else
        tell(QStringLiteral("Gamepad bindings reset."));
}

qint64 Launcher::gamepadBindings() const { return padRebound(gameURL(), PadLines::count); }

void Launcher::removeGame()
{
    if (!m_installed || running() || playing())
        return;
    QString game = toQString(gameURL());
    m_services.confirm(
        {
            QStringLiteral("Remove game?"),
            QStringLiteral("The installed game copy in %1 is moved to the Trash. Saved games, settings and mods are "
                           "kept. Your own game files are not touched.")
                .arg(game),
            QStringLiteral("Also delete saved games, settings and mods"),
            QStringLiteral("Remove"),
            QStringLiteral("Cancel"),
            QStringLiteral("The installed game copy in %1 is moved to the Trash, with your saved games, settings and "
                           "mods. Your own game files are not touched.")
                .arg(game),
        },
        [this](ConfirmationAnswer answer) {
            // The game may have started or gone while the question was open.
            if (answer.confirmed && m_installed && !running() && !playing())
                moveGameToTrash(answer.checked);
        });
}

void Launcher::moveGameToTrash(bool all)
{
    QString game = toQString(gameURL());
    std::optional<Failure> failure = kelvane::removeGame(
        gameURL(), all, disposalByPath([this](const std::filesystem::path& item) -> std::optional<Failure> {
            if (std::optional<QString> reason = m_services.moveToTrash(toQString(item)))
                return Failure { item.string() + ": " + reason->toStdString() };
            return std::nullopt;
        }));
    setInstalled(isInstalled());
    if (failure) {
        setError(QStringLiteral("Could not remove the game: ") + toQString(failure->text));
        return;
    }
    setEdition(std::nullopt);
    m_setup->clearStep();
    setError(std::nullopt);
    setWarning(std::nullopt);
    setReport(std::nullopt);
    tell(all ? QStringLiteral("Game removed, with its saved games, settings and mods.")
             : QStringLiteral("Game removed; saved games, settings and mods kept in %1.").arg(game));
}

} // namespace kelvane
