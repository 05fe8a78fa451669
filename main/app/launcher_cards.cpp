#include "app/launcher.h"
#include "app/qt_conversions.h"
#include "core/game/setup_protocol.h"
#include "core/window/window_cards.h"
#include "core/window/window_state.h"

#include <QFileInfo>
#include <QFontMetricsF>

namespace kelvane {

namespace {

// What each key of the "More" menu runs; whether it may run now is the menu's own rule.
struct MenuAction {
    std::string_view key;
    void (*run)(Launcher& launcher);
};

constexpr MenuAction menuActions[] = {
    { "saves", [](Launcher& launcher) { launcher.open(launcher.savesURL()); } },
    { "logs", [](Launcher& launcher) { launcher.open(launcher.logsURL()); } },
    { "resetSettings", [](Launcher& launcher) { launcher.resetSettings(); } },
    { "resetPad", [](Launcher& launcher) { launcher.resetPad(); } },
    { "removeGame", [](Launcher& launcher) { launcher.removeGame(); } },
    { "checkForUpdates", [](Launcher& launcher) { launcher.checkForUpdate(true); } },
    { "about", [](Launcher& launcher) { launcher.about(); } },
};

} // namespace

QStringList Launcher::inputNames() const
{
    QStringList names;
    for (const QUrl& input : m_inputs) {
        // A folder chosen in the panel may come with a trailing slash; its name is the last part still.
        QString path = input.toLocalFile();
        while (path.size() > 1 && path.endsWith('/'))
            path.chop(1);
        QString name = QFileInfo(path).fileName();
        names << (name.isEmpty() ? path : name);
    }
    return names;
}

QString Launcher::chooseLabel() const { return toQString(kelvane::chooseLabel(!m_inputs.isEmpty())); }

QVariantList Launcher::phases() const
{
    QVariantList list;
    for (std::size_t index = 0; index < steps.size(); ++index) {
        PhaseLook look = phaseLook(static_cast<std::int64_t>(index), step(), running());
        list << QVariantMap { { "text", toQString(steps[index].text) }, { "symbol", toQString(look.symbol) },
            { "symbolColour", toQString(look.symbolColour) }, { "textColour", toQString(look.textColour) } };
    }
    return list;
}

bool Launcher::phasesShown() const { return showsPhases(running(), step()); }

bool Launcher::progressShown() const { return showsProgress(running(), step()); }

QString Launcher::installLabel() const { return toQString(kelvane::installLabel(m_installed)); }

bool Launcher::installAllowed() const
{
    return kelvane::installAllowed(!m_inputs.isEmpty(), running(), playing(), m_updating);
}

QString Launcher::installHelp() const { return toQString(kelvane::updateHelp(playing())); }

QString Launcher::playLabel() const { return toQString(kelvane::playLabel(playing())); }

bool Launcher::playAllowed() const { return !playing(); }

QStringList Launcher::startMapChoices() const { return QStringList { toQString(normalStart) } + startMapLabels(); }

int Launcher::startMapChoice() const
{
    for (std::size_t index = 0; m_startMap && index < m_startMaps.size(); ++index) {
        if (toQString(m_startMaps[index].map) == *m_startMap)
            return static_cast<int>(index) + 1;
    }
    return 0;
}

void Launcher::setStartMapChoice(int choice)
{
    if (choice > 0 && choice <= static_cast<int>(m_startMaps.size()))
        setStartMap(toQString(m_startMaps[static_cast<std::size_t>(choice) - 1].map));
    else
        setStartMap(std::nullopt);
}

QString Launcher::shortenedName(const QString& name, const QFont& font, qreal width) const
{
    QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(name) <= width)
        return name;
    std::string bytes = name.toStdString();
    QString extension = toQString(bytes.substr(extensionStart(bytes)));
    QString stem = name.left(name.size() - extension.size());
    QString shortStem = metrics.elidedText(stem, Qt::ElideMiddle, width - metrics.horizontalAdvance(extension));
    if (shortStem.isEmpty())
        return metrics.elidedText(name, Qt::ElideMiddle, width);
    return shortStem + extension;
}

QVariantMap Launcher::modArrows(int position, int switchedOn, bool playing) const
{
    ModArrows arrows = kelvane::modArrows(position, switchedOn, playing);
    return { { "shown", arrows.shown }, { "upDimmed", arrows.upDimmed }, { "downDimmed", arrows.downDimmed },
        { "upEnabled", arrows.upEnabled }, { "downEnabled", arrows.downEnabled } };
}

QVariantList Launcher::menuEntries() const
{
    QVariantList list;
    for (const MenuEntry& entry : moreMenu({ m_installed, running(), playing(), gamepadBindings() }))
        list << QVariantMap { { "key", toQString(entry.key) }, { "text", toQString(entry.text) },
            { "enabled", entry.enabled } };
    return list;
}

void Launcher::chooseMenuEntry(const QString& key)
{
    if (key.isEmpty())
        return;
    const std::vector<MenuEntry> entries = moreMenu({ m_installed, running(), playing(), gamepadBindings() });
    auto entry = std::find_if(
        entries.begin(), entries.end(), [&](const MenuEntry& offered) { return toQString(offered.key) == key; });
    if (entry == entries.end() || !entry->enabled)
        return;
    auto action = std::find_if(std::begin(menuActions), std::end(menuActions),
        [&](const MenuAction& candidate) { return candidate.key == entry->key; });
    if (action != std::end(menuActions))
        action->run(*this);
}

} // namespace kelvane
