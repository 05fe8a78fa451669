/*
 * Resets settings, resets gamepad bindings and removes the installed game, asking the player
 * before each. The public step only puts the question through m_services.confirm; the answer's
 * callback starts a second method that does the work. That method ends in setError with a reason,
 * or in tell with a confirmation. Settings files and the game go through m_services.moveToTrash,
 * which returns a reason on failure and nothing on success.
 */
#include "app/launcher.h"
#include "app/qt_conversions.h"
#include "app/setup_run.h"
#include "app/window_texts.h"
#include "core/game/game_removal.h"
#include "core/game/install_marker.h"
#include "core/game/locations.h"
#include "core/game/settings_reset.h"

namespace kelvane {

void Launcher::resetSettings()
{
    m_services.confirm(
        {
            tr("Reset settings?"),
            tr("Video, sound and control settings go back to the game's defaults. Saved games are kept."),
            std::nullopt,
            tr("Reset"),
            tr("Cancel"),
        },
        [this](ConfirmationAnswer answer) {
            if (answer.confirmed)
                moveSettingsToTrash();
        });
}

void Launcher::moveSettingsToTrash()
{
    // Stops at the first file that cannot be moved. If DefUser.ini fails, Default.ini may already
    // be in the Trash, and the error names only DefUser.ini.
    for (const char* name : { "Default.ini", "DefUser.ini" }) {
        std::filesystem::path file = settingsURL() / name;
        std::error_code error;
        // symlink_status does not follow links, so a link whose target is gone still counts and is
        // moved. The error_code overload keeps a failed look-up from throwing. A missing file is
        // skipped, so a reset with neither file there still ends in the confirmation.
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, error)))
            continue;
        // A file still there keeps its settings, so saying they were reset would be untrue.
        if (std::optional<QString> reason = m_services.moveToTrash(toQString(file))) {
            setError(tr("Could not reset settings: %1: %2").arg(toQString(file), *reason));
            return;
        }
    }
    tell(tr("Settings reset."));
}

void Launcher::resetPad()
{
    m_services.confirm(
        {
            tr("Reset gamepad bindings?"),
            tr("The gamepad buttons and the left stick go back to their default actions. Keyboard and "
               "mouse bindings and all other settings are kept."),
            std::nullopt,
            tr("Reset"),
            tr("Cancel"),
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
    // One binding left is enough for the error; the confirmation needs a count of zero.
    if (padRebound(gameURL(), PadLines::count) > 0)
        setError(tr("Could not reset the gamepad bindings: a settings file could not be rewritten."));
    else
        tell(tr("Gamepad bindings reset."));
}

// Counted again on each call rather than stored, so the "More" menu, which takes this number,
// follows a reset without any signal.
qint64 Launcher::gamepadBindings() const { return padRebound(gameURL(), PadLines::count); }

void Launcher::removeGame()
{
    // Returns without a message. The same three conditions are tested again once the player has
    // answered.
    if (!m_installed || running() || playing())
        return;
    QString game = toQString(gameURL());
    m_services.confirm(
        {
            tr("Remove game?"),
            tr("The installed game copy in %1 is moved to the Trash. Saved games, settings and mods are "
               "kept. Your own game files are not touched.")
                .arg(game),
            tr("Also delete saved games, settings and mods"),
            tr("Remove"),
            tr("Cancel"),
            tr("The installed game copy in %1 is moved to the Trash, with your saved games, settings and "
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
    // The kelvane:: prefix picks the free function over this class's removeGame(). disposalByPath
    // wraps the move to the Trash, and a failure is worded as the item's path, a colon and the
    // reason.
    std::optional<Failure> failure = kelvane::removeGame(
        gameURL(), all, disposalByPath([this](const std::filesystem::path& item) -> std::optional<Failure> {
            if (std::optional<QString> reason = m_services.moveToTrash(toQString(item)))
                return Failure { item.string() + ": " + reason->toStdString() };
            return std::nullopt;
        }));
    // Asked before the failure is looked at, because a removal that failed part of the way may
    // still have changed whether the game counts as installed.
    setInstalled(isInstalled());
    if (failure) {
        //: %1 is the reason
        setError(tr("Could not remove the game: %1").arg(toQString(failure->text)));
        return;
    }
    // Reached only after a full removal. What was known or reported about the old copy is cleared
    // first; clearing the error also lets dropStaleLastGoodOffer() withdraw an offer tied to it.
    setEdition(std::nullopt);
    m_setup->clearStep();
    setError(std::nullopt);
    setWarning(std::nullopt);
    setReport(std::nullopt);
    tell(all ? tr("Game removed, with its saved games, settings and mods.")
             : tr("Game removed; saved games, settings and mods kept in %1.").arg(game));
}

} // namespace kelvane
