/*
 * Keeps the window's choices of mod sets up to date and carries them out. followModSets() connects
 * the change signals to the refresh methods, which work everything out again from the current mods
 * and the game folder. The three ways to switch a set on check modSetsAllowed(), ask restoredMods
 * for the new list and end in switchOnOnly(). A save slot or the last good set is refused when
 * mods are missing, while a named set goes on without them. gameEnded() records the last good set
 * or offers a return to it.
 */
#include "app/launcher.h"
#include "app/qt_conversions.h"
#include "app/window_texts.h"
#include "core/game/locations.h"
#include "core/mods/last_good_mods.h"
#include "core/mods/mod_sets.h"
#include "core/mods/save_slots.h"

// Switching on a set of mods in one step: a save slot's, the last set that played, or one the player
// saved. Each ends as a switch in the window does, in one write of Mods.ini that the watcher knows as the
// launcher's own.
namespace kelvane {

// Call this once: a second call would connect the handlers again and run them twice. The saved
// sets are filled at the end, as no signal has come yet, but the slot choices wait for the first
// modsNoticeChanged.
void Launcher::followModSets()
{
    connect(this, &Launcher::modsNoticeChanged, this, &Launcher::refreshSlotModsChoices);
    connect(this, &Launcher::modsChanged, this, [this] {
        refreshModSets();
        dropStaleLastGoodOffer();
    });
    connect(this, &Launcher::installedChanged, this, &Launcher::refreshModSets);
    connect(this, &Launcher::errorChanged, this, &Launcher::dropStaleLastGoodOffer);
    refreshModSets();
}

// Tested again inside the methods that switch, save or delete, since a game or a setup run may
// have started after the view last asked.
bool Launcher::modSetsAllowed() const { return m_installed && !playing() && !running(); }

QString Launcher::lastGoodText() const { return tr("Go Back to the Mods That Last Worked"); }

// The slot lines lead the notice: the one about other mods, then the one about older saves.
void Launcher::refreshSlotModsChoices()
{
    SlotGroups groups = slotGroups(enabledModNames(mods()), slotMods(gameURL()));
    QList<SlotModsChoice> choices;
    auto offer = [&](const std::vector<int>& numbers, int line, bool legacy) {
        for (int slot : numbers) {
            QString text = numbers.size() == 1 ? tr("Use Its Mods") : tr("Use the Mods of Slot %1").arg(slot);
            QString help = legacy ? tr("Switch every mod off, as slot %1 was saved without mods").arg(slot)
                                  : tr("Switch on exactly the mods slot %1 was saved with").arg(slot);
            choices << SlotModsChoice { line, slot, text, help };
        }
    };
    offer(groups.otherMods, 0, false);
    // Without slots of other mods their line is absent, so the line about older saves moves up
    // from 1 to 0.
    offer(groups.legacy, groups.otherMods.empty() ? 0 : 1, true);
    assign(m_slotModsChoices, std::move(choices), &Launcher::slotModsChoicesChanged);
}

void Launcher::refreshModSets()
{
    std::vector<std::string> enabled = enabledModNames(mods());
    QList<ModSetEntry> entries;
    // A set is marked when its mods match the switched-on ones, whichever way they were switched
    // on, so two sets with the same mods are both marked.
    for (const ModSet& set : kelvane::modSets(gameURL()))
        entries << ModSetEntry { toQString(set.name), sameMods(set.mods, enabled) };
    assign(m_modSets, std::move(entries), &Launcher::modSetsChanged);
}

void Launcher::dropStaleLastGoodOffer()
{
    // The offer belongs to one error and one list of switched-on mods. It goes as soon as another
    // error is shown, the error is cleared or the list differs.
    if (m_lastGoodOffer && (m_error != m_lastGoodOffer->error || enabledModNames(mods()) != m_lastGoodOffer->enabled)) {
        m_lastGoodOffer.reset();
        emit lastGoodOfferedChanged();
    }
}

// No failure means the mods worked. m_playedMods is what gets recorded, not the present switches.
void Launcher::gameEnded(const std::optional<QString>& failure)
{
    if (!failure) {
        if (auto refusal = recordLastGoodMods(gameURL(), m_playedMods))
            setWarning(tr("Could not record the mods that worked: %1.").arg(toQString(refusal->reason)));
        return;
    }
    std::optional<std::vector<std::string>> lastGood = lastGoodMods(gameURL());
    std::vector<std::string> enabled = enabledModNames(mods());
    // There is nothing to offer without a recorded set or when that set is already on. The offer
    // also needs the error it goes with, so the caller must have set m_error before this call.
    if (!lastGood || sameMods(*lastGood, enabled) || !m_error)
        return;
    // The signal tells only that an offer appeared or went, so replacing one offer with another
    // stays silent.
    bool announce = !m_lastGoodOffer;
    m_lastGoodOffer = LastGoodOffer { *m_error, std::move(enabled) };
    if (announce)
        emit lastGoodOfferedChanged();
}

void Launcher::switchOnOnly(RestoredMods restored)
{
    // Takes the warning back only while it is still the one warnAboutModSet() put up; a different
    // warning stays.
    if (m_modSetWarning && m_warning == m_modSetWarning)
        setWarning(std::nullopt);
    m_modSetWarning.reset();
    // saveMods() takes no list, so the new mods have to be in place before it runs. The refresh
    // after it marks the set that is now on.
    setMods(std::move(restored.mods));
    saveMods();
    refreshModSets();
}

// One warning of the mod sets at a time, taken back by the next set switched on in full, but never one
// that has since been replaced by another.
void Launcher::warnAboutModSet(const QString& line)
{
    // Must be called after switchOnOnly(), not before, or the new warning would be taken back at
    // once.
    setWarning(line);
    m_modSetWarning = line;
}

void Launcher::useSlotMods(int slot)
{
    if (!modSetsAllowed())
        return;
    for (const auto& [number, header] : kelvane::slotMods(gameURL())) {
        if (number != slot)
            continue;
        // A slot that has a save but no readable header is reported apart from a slot without a
        // save, which falls out of the loop to the last warning.
        if (!header) {
            warnAboutModSet(tr("Slot %1 cannot be read.").arg(slot));
            return;
        }
        RestoredMods restored = restoredMods(gameURL(), header->mods);
        // One missing mod is enough to refuse, and the present mods stay switched on.
        if (!restored.missing.empty()) {
            warnAboutModSet(tr("Slot %1 needs mods that are not in the Mods folder: %2.")
                                .arg(QString::number(slot), toStringList(restored.missing).join(QStringLiteral(", "))));
            return;
        }
        switchOnOnly(std::move(restored));
        return;
    }
    warnAboutModSet(tr("Slot %1 has no save.").arg(slot));
}

void Launcher::useLastGoodMods()
{
    // With no recorded set, or while switching is not allowed, nothing happens and no warning is
    // shown.
    std::optional<std::vector<std::string>> lastGood = lastGoodMods(gameURL());
    if (!modSetsAllowed() || !lastGood)
        return;
    RestoredMods restored = restoredMods(gameURL(), *lastGood);
    if (!restored.missing.empty()) {
        warnAboutModSet(tr("The set that last worked needs mods that are not in the Mods folder: %1.")
                            .arg(toStringList(restored.missing).join(QStringLiteral(", "))));
        return;
    }
    switchOnOnly(std::move(restored));
}

// Uses the same look-up as useModSet() and deleteModSet(), so a name counts as used exactly when
// those would find a set by it.
bool Launcher::modSetNameUsed(const QString& name) const
{
    return findModSet(gameURL(), name.toStdString()).has_value();
}

Launcher::ModSetSave Launcher::saveModSet(const QString& name, bool replace)
{
    if (!modSetsAllowed())
        return ModSetSave::Refused;
    // With replace set, the name is not looked up; saveCurrentModSet() passes it only after the
    // player agreed to replace the set.
    if (!replace && modSetNameUsed(name))
        return ModSetSave::NameUsed;
    if (auto failure = kelvane::saveModSet(gameURL(), name.toStdString(), enabledModNames(mods())))
        setError(translated(failure->sentence, failure->text));
    refreshModSets();
    return ModSetSave::Saved;
}

void Launcher::useModSet(const QString& name)
{
    if (!modSetsAllowed())
        return;
    std::optional<ModSet> set = findModSet(gameURL(), name.toStdString());
    // The set may have gone since the list was read, so the refresh takes its entry out of the
    // window too.
    if (!set) {
        setError(translated(noSet(name.toStdString()), noSetText(name.toStdString())));
        refreshModSets();
        return;
    }
    RestoredMods restored = restoredMods(gameURL(), set->mods);
    // Copied first, because the next line moves restored away and its missing list could not be
    // relied on afterwards.
    std::vector<std::string> missing = restored.missing;
    switchOnOnly(std::move(restored));
    if (!missing.empty())
        warnAboutModSet(tr("The set %1 is on without the mods that are not in the Mods folder: %2.")
                            .arg(toQString(set->name), toStringList(missing).join(QStringLiteral(", "))));
}

void Launcher::deleteModSet(const QString& name)
{
    if (!modSetsAllowed())
        return;
    std::optional<ModSet> set = findModSet(gameURL(), name.toStdString());
    if (!set)
        setError(translated(noSet(name.toStdString()), noSetText(name.toStdString())));
    else if (std::optional<QString> reason = m_services.moveToTrash(toQString(set->file.string())))
        setError(tr("Could not delete the set %1: %2.").arg(toQString(set->name), *reason));
    // Runs after a failure as well, so the list shows what is really in the folder.
    refreshModSets();
}

void Launcher::saveCurrentModSet()
{
    if (!modSetsAllowed())
        return;
    m_services.askText(
        {
            tr("Save Current Set"),
            tr("The switched-on mods are saved in their order, to switch on again in one step."),
            tr("Set name"),
            tr("Save"),
            tr("Cancel"),
        },
        [this](std::optional<QString> name) {
            // The first attempt to save doubles as the check for a used name, so a new name is
            // saved here at once. Only NameUsed leads to the second question; a cancelled or
            // refused one ends here.
            if (!name || saveModSet(*name) != ModSetSave::NameUsed)
                return;
            m_services.confirm(
                {
                    tr("Replace the set \u201c%1\u201d?").arg(*name),
                    tr("A set of this name is saved already. Replacing it keeps the switched-on mods "
                       "in its place."),
                    std::nullopt,
                    tr("Replace"),
                    tr("Cancel"),
                },
                [this, name = *name](ConfirmationAnswer answer) {
                    // The callback holds its own copy of the name, as the outer answer may be gone
                    // by then. saveModSet() tests modSetsAllowed() again, so a game started while
                    // the question was open blocks the replacement.
                    if (answer.confirmed)
                        saveModSet(name, true);
                });
        });
}

void Launcher::confirmDeleteModSet(const QString& name)
{
    if (!modSetsAllowed())
        return;
    m_services.confirm(
        {
            tr("Delete the set \u201c%1\u201d?").arg(name),
            tr("The set is moved to the Trash. Its mods stay in the Mods folder."),
            std::nullopt,
            tr("Delete"),
            tr("Cancel"),
        },
        [this, name](ConfirmationAnswer answer) {
            // deleteModSet() repeats the check and looks the set up anew, so a set that vanished
            // while the question was open gives an error.
            if (answer.confirmed)
                deleteModSet(name);
        });
}

} // namespace kelvane
