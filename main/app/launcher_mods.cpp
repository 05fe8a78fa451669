#include "app/launcher.h"
#include "app/qt_conversions.h"
#include "app/window_texts.h"
#include "core/game/locations.h"
#include "core/mods/mods_ini.h"
#include "core/mods/mods_refresh.h"
#include "core/mods/save_slots.h"
#include "core/text/text.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <cstring>
#include <sys/stat.h>
#include <utility>

namespace kelvane {

namespace {

std::vector<std::string> enabledNames(const std::vector<Mod>& mods)
{
    std::vector<std::string> names;
    for (const Mod& mod : mods) {
        if (mod.enabled)
            names.push_back(mod.name);
    }
    return names;
}

} // namespace

QVariantList Launcher::modsValue() const
{
    QVariantList list;
    for (const Mod& mod : mods())
        list << QVariantMap { { "name", toQString(mod.name) }, { "enabled", mod.enabled }, { "missing", mod.missing } };
    return list;
}

// The field's announcement comes from the rows, once they are done.
void Launcher::setMods(std::vector<Mod> mods)
{
    ++m_modsGeneration;
    m_modList->setMods(std::move(mods));
}

// The notice's lines about the save slots: the one about other mods, then the one about older saves.
QStringList Launcher::slotLines(const SlotGroups& groups)
{
    auto numbers = [](const std::vector<int>& slotNumbers) {
        QStringList texts;
        for (int slot : slotNumbers)
            texts << QString::number(slot);
        return listed(texts);
    };
    QStringList lines;
    if (groups.otherMods.size() == 1)
        //: %1 is a slot's number
        lines << tr("Slot %1 was saved with other mods: loading it restarts its level with the progress you had "
                    "when you entered it.")
                     .arg(numbers(groups.otherMods));
    else if (groups.otherMods.size() > 1)
        //: %1 lists slot numbers
        lines << tr("Slots %1 were saved with other mods: loading them restarts their level with the progress you "
                    "had when you entered it.")
                     .arg(numbers(groups.otherMods));
    if (groups.legacy.size() == 1)
        lines << tr("Slot %1 was saved by an older version: it does not load while mods are on.")
                     .arg(numbers(groups.legacy));
    else if (groups.legacy.size() > 1)
        lines << tr("Slots %1 were saved by an older version: they do not load while mods are on.")
                     .arg(numbers(groups.legacy));
    return lines;
}

void Launcher::refreshModsNotice(const ModsRefresh& refresh)
{
    std::vector<NoticeLine> notice;
    for (const QString& line : slotLines(slotGroups(enabledNames(mods()), slotMods(gameURL()))))
        notice.push_back({ line.toStdString(), std::nullopt });
    for (const NoticeLine& line : refresh.misplaced)
        notice.push_back({ translated(line.sentence, line.text).toStdString(), line.fix, line.sentence });
    setNotice(std::move(notice));
    m_modList->setOverrides(refresh.overrides);
}

void Launcher::refreshStartMaps(std::vector<StartMap> maps)
{
    setStartMaps(std::move(maps));
    setStartMap(toQString(keptStartMap(toStdString(m_startMap), m_startMaps)));
}

// A load and a save each walk the mod folders once; the notice and the start maps share that walk.
void Launcher::loadMods() { takeModsRefresh(refreshMods(gameURL())); }

void Launcher::takeModsRefresh(ModsRefresh refresh)
{
    setMods(std::move(refresh.mods));
    refreshModsNotice(refresh);
    refreshStartMaps(std::move(refresh.startMaps));
    noteModsSeen();
}

// The walk is the slow part on a large Mods folder; the fields change afterwards on this thread, in
// loadMods' order. A list taken meanwhile (a switch, a move, another load) is newer than the walk, so the
// walk's result is then dropped.
void Launcher::loadModsAside()
{
    const quint64 generation = ++m_modsGeneration;
    auto* watcher = new QFutureWatcher<ModsRefresh>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation == m_modsGeneration)
            takeModsRefresh(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run([game = gameURL()] { return refreshMods(game); }));
}

void Launcher::scanModsAhead()
{
    if (m_showing || m_modsAhead)
        return;
    // The walk reads files only: the fields and the rows it leads to change later, on this thread.
    m_modsAheadGeneration = ++m_modsGeneration;
    m_modsAhead = QtConcurrent::run([game = gameURL()] { return refreshMods(game); });
}

void Launcher::takeModsAhead()
{
    std::optional<QFuture<ModsRefresh>> ahead = std::exchange(m_modsAhead, std::nullopt);
    // A list taken since the walk started (its generation moved on) is newer than what the walk found.
    if (ahead && m_modsAheadGeneration == m_modsGeneration)
        takeModsRefresh(ahead->takeResult());
    else
        loadMods();
}

void Launcher::updateModsNotice() { refreshModsNotice(refreshMods(gameURL(), mods())); }

// The maps follow Mods.ini, which is what the engine will load, rather than the list on screen.
void Launcher::updateStartMaps() { refreshStartMaps(addedMaps(gameURL())); }

// By name, the first mod of that name; the rows' own actions know which row is meant.
void Launcher::setMod(const QString& name, bool on) { m_modList->setEnabled(modRow(name, mods().size()), on); }

// The switched-on mods lead the list, and only they move.
void Launcher::moveMod(const QString& name, qint64 by)
{
    m_modList->move(modRow(name, static_cast<size_t>(m_modList->enabledCount())), by);
}

int Launcher::modRow(const QString& name, size_t among) const
{
    std::string wanted = name.toStdString();
    auto end = mods().begin() + static_cast<std::ptrdiff_t>(among);
    auto found = std::find_if(mods().begin(), end, [&](const Mod& mod) { return mod.name == wanted; });
    return found == end ? -1 : static_cast<int>(found - mods().begin());
}

void Launcher::saveMods()
{
    std::optional<Failure> refusal = saveEnabledMods(gameURL(), enabledNames(mods()));
    if (refusal)
        setError(translated(refusal->sentence, refusal->text));
    noteModsSeen();
    ModsRefresh refresh = refreshMods(gameURL(), mods());
    refreshModsNotice(refresh);
    // After a good write Mods.ini lists exactly the switched-on mods on screen, so the walk is shared;
    // after a failed one the file still holds the old choice.
    if (refusal)
        updateStartMaps();
    else
        refreshStartMaps(std::move(refresh.startMaps));
}

} // namespace kelvane
