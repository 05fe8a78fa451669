/*
 * Turns the launcher's state into the labels, flags and lists its cards and menu show, and turns
 * picks of a menu entry or a start map back into launcher calls. The label and phase methods ask
 * windowState() afresh and hand it to free functions that hold the rules, so no result is kept
 * here and a view has to read again after a change. The "More" menu passes through moreMenu in
 * both directions: menuEntries() lists it, and chooseMenuEntry() builds it anew before it runs an
 * action.
 */
#include "app/launcher.h"
#include "app/qt_conversions.h"
#include "app/window_texts.h"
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

// The keys must equal those moreMenu gives its entries: chooseMenuEntry() does nothing for an
// enabled entry without a row here. The lambdas capture nothing, which lets them convert to plain
// function pointers.
constexpr MenuAction menuActions[] = {
    { "saves", [](Launcher& launcher) { launcher.open(launcher.savesURL()); } },
    { "logs", [](Launcher& launcher) { launcher.open(launcher.logsURL()); } },
    { "resetSettings", [](Launcher& launcher) { launcher.resetSettings(); } },
    { "resetPad", [](Launcher& launcher) { launcher.resetPad(); } },
    { "removeGame", [](Launcher& launcher) { launcher.removeGame(); } },
    { "checkForUpdates", [](Launcher& launcher) { launcher.checkForUpdate(true); } },
    { "automaticChecks", [](Launcher& launcher) { launcher.setAutomaticChecks(!launcher.automaticChecks()); } },
    { "about", [](Launcher& launcher) { launcher.about(); } },
};

} // namespace

QStringList Launcher::inputNames() const
{
    QStringList names;
    for (const QUrl& input : m_inputs) {
        // A folder chosen in the panel may come with a trailing slash; its name is the last part still.
        QString path = input.toLocalFile();
        // Stops at one character, so "/" survives while "/games/disc//" becomes "/games/disc" and
        // is named "disc".
        while (path.size() > 1 && path.endsWith('/'))
            path.chop(1);
        QString name = QFileInfo(path).fileName();
        // The root has no file name, so the path itself is listed. Every input adds one name,
        // which keeps the list in step with m_inputs.
        names << (name.isEmpty() ? path : name);
    }
    return names;
}

// The kelvane:: prefix is needed here and in the methods below, as the member of the same name
// hides the free function.
QString Launcher::chooseLabel() const { return translated(kelvane::chooseLabel(windowState())); }

QList<PhaseRow> Launcher::phases() const
{
    QList<PhaseRow> rows;
    const WindowState state = windowState();
    for (std::size_t index = 0; index < steps.size(); ++index) {
        PhaseLook look = phaseLook(static_cast<std::int64_t>(index), state);
        rows << PhaseRow { translated(steps[index].text), toQString(look.symbol), toTone(look.symbolTone),
            toTone(look.textTone) };
    }
    return rows;
}

bool Launcher::phasesShown() const { return showsPhases(windowState()); }

bool Launcher::progressShown() const { return showsProgress(windowState()); }

QString Launcher::installLabel() const { return translated(kelvane::installLabel(windowState())); }

bool Launcher::installAllowed() const { return kelvane::installAllowed(windowState()); }

QString Launcher::installHelp() const { return translated(kelvane::updateHelp(windowState())); }

QString Launcher::playLabel() const { return translated(kelvane::playLabel(windowState())); }

bool Launcher::playAllowed() const { return kelvane::playAllowed(windowState()); }

// The normal start takes row 0, so m_startMaps[n] is row n + 1. startMapChoice() and
// setStartMapChoice() both count on that shift.
QStringList Launcher::startMapChoices() const { return QStringList { translated(normalStart) } + startMapLabels(); }

int Launcher::startMapChoice() const
{
    // Without a chosen map the loop does not run. A chosen map that is not in the list also ends
    // at 0, the normal start.
    for (std::size_t index = 0; m_startMap && index < m_startMaps.size(); ++index) {
        if (toQString(m_startMaps[index].map) == *m_startMap)
            return static_cast<int>(index) + 1;
    }
    return 0;
}

void Launcher::setStartMapChoice(int choice)
{
    // With three maps, choice 3 picks m_startMaps[2], while 0, 4 or a negative number clears the
    // choice.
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
    // extensionStart counts UTF-8 bytes, so the cut is made on the bytes and only then turned back
    // into a QString. In "é.zip" the dot is at byte 2 but at QString position 1.
    QString extension = toQString(bytes.substr(extensionStart(bytes)));
    QString stem = name.left(name.size() - extension.size());
    QString shortStem = metrics.elidedText(stem, Qt::ElideMiddle, width - metrics.horizontalAdvance(extension));
    // No stem is left when the extension takes up the room; then the whole name is elided and may
    // lose its extension.
    if (shortStem.isEmpty())
        return metrics.elidedText(name, Qt::ElideMiddle, width);
    return shortStem + extension;
}

QList<MenuChoice> Launcher::menuEntries() const
{
    QList<MenuChoice> items;
    // The optional checked state becomes two flags: none gives false and false, unticked gives
    // true and false, ticked gives true and true.
    for (const MenuEntry& entry : moreMenu(windowState(), gamepadBindings(), automaticChecks()))
        items << MenuChoice { entry.key.empty(), toQString(entry.key), translated(entry.text), entry.enabled,
            entry.checked.has_value(), entry.checked.value_or(false) };
    return items;
}

void Launcher::chooseMenuEntry(const QString& key)
{
    if (key.isEmpty())
        return;
    // The state may have changed since the view read the menu, so the entry must still be offered
    // and enabled now.
    const std::vector<MenuEntry> entries = moreMenu(windowState(), gamepadBindings(), automaticChecks());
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
