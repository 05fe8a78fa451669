#include "app/launcher.h"
#include "app/qt_conversions.h"
#include "core/game/locations.h"
#include "core/mods/mods_ini.h"
#include "core/mods/mods_refresh.h"
#include "core/mods/save_slots.h"
#include "core/text/text.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <cstring>
#include <sys/stat.h>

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
    for (const Mod& mod : m_mods)
        list << QVariantMap { { "name", toQString(mod.name) }, { "enabled", mod.enabled }, { "missing", mod.missing } };
    return list;
}

QVariantList Launcher::startMapsValue() const
{
    QVariantList list;
    std::vector<std::string> labels = kelvane::startMapLabels(m_startMaps);
    for (size_t index = 0; index < m_startMaps.size(); ++index) {
        list << QVariantMap { { "mod", toQString(m_startMaps[index].mod) },
            { "map", toQString(m_startMaps[index].map) }, { "label", toQString(labels[index]) } };
    }
    return list;
}

QStringList Launcher::startMapLabels() const { return toStringList(kelvane::startMapLabels(m_startMaps)); }

// The field holds the new list before the rows change, so a view reading mods while it redraws a row
// already sees it; the field's own announcement comes once the rows are done.
void Launcher::setMods(std::vector<Mod> mods)
{
    ++m_modsGeneration;
    if (mods == m_mods)
        return;
    m_mods = std::move(mods);
    m_modList->setMods(m_mods);
    emit modsChanged();
}

void Launcher::setStartMaps(std::vector<StartMap> maps)
{
    assign(m_startMaps, std::move(maps), &Launcher::startMapsChanged);
}

void Launcher::refreshModsNotice(const ModsRefresh& refresh)
{
    std::vector<std::string> lines = noticeLines(enabledNames(m_mods), slotMods(gameURL()));
    std::vector<std::string> fixes(lines.size());
    lines.insert(lines.end(), refresh.misplaced.begin(), refresh.misplaced.end());
    fixes.insert(fixes.end(), refresh.fixes.begin(), refresh.fixes.end());
    setModsNotice(toStringList(lines));
    assign(m_noticeFixes, toStringList(fixes), &Launcher::noticeFixesChanged);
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

void Launcher::updateModsNotice() { refreshModsNotice(refreshMods(gameURL(), m_mods)); }

// The maps follow Mods.ini, which is what the engine will load, rather than the list on screen.
void Launcher::updateStartMaps() { refreshStartMaps(addedMaps(gameURL())); }

void Launcher::setMod(const QString& name, bool on)
{
    std::string wanted = name.toStdString();
    auto found = std::find_if(m_mods.begin(), m_mods.end(), [&](const Mod& mod) { return mod.name == wanted; });
    if (found == m_mods.end())
        return;
    std::vector<Mod> mods = m_mods;
    Mod changed { found->name, on, found->missing };
    mods.erase(mods.begin() + (found - m_mods.begin()));
    auto switchedOn = std::count_if(mods.begin(), mods.end(), [](const Mod& mod) { return mod.enabled; });
    mods.insert(mods.begin() + switchedOn, changed);
    setMods(std::move(mods));
    saveMods();
}

void Launcher::moveMod(const QString& name, qint64 by)
{
    std::string wanted = name.toStdString();
    auto switchedOn = std::count_if(m_mods.begin(), m_mods.end(), [](const Mod& mod) { return mod.enabled; });
    qint64 position = -1;
    for (qint64 index = 0; index < switchedOn; ++index) {
        if (m_mods[static_cast<size_t>(index)].name == wanted) {
            position = index;
            break;
        }
    }
    if (position < 0 || by < -switchedOn || by > switchedOn)
        return;
    qint64 target = position + by;
    if (target < 0 || target >= switchedOn)
        return;
    std::vector<Mod> mods = m_mods;
    std::swap(mods[static_cast<size_t>(position)], mods[static_cast<size_t>(target)]);
    setMods(std::move(mods));
    saveMods();
}

void Launcher::saveMods()
{
    std::optional<Failure> refusal = saveEnabledMods(gameURL(), enabledNames(m_mods));
    if (refusal)
        setError(QStringLiteral("Could not save the mod list: ") + toQString(refusal->reason));
    noteModsSeen();
    ModsRefresh refresh = refreshMods(gameURL(), m_mods);
    refreshModsNotice(refresh);
    // After a good write Mods.ini lists exactly the switched-on mods on screen, so the walk is shared;
    // after a failed one the file still holds the old choice.
    if (refusal)
        updateStartMaps();
    else
        refreshStartMaps(std::move(refresh.startMaps));
}

} // namespace kelvane
