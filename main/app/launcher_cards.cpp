#include "app/launcher.h"
#include "core/setup_protocol.h"
#include "core/window_cards.h"
#include "core/window_state.h"

#include <QFileInfo>
#include <QFontMetricsF>

namespace kelvane {

namespace {

QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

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
        PhaseLook look = phaseLook(static_cast<std::int64_t>(index), m_step, m_running);
        list << QVariantMap { { "text", toQString(steps[index].text) }, { "symbol", toQString(look.symbol) },
            { "symbolColour", toQString(look.symbolColour) }, { "textColour", toQString(look.textColour) } };
    }
    return list;
}

bool Launcher::phasesShown() const { return showsPhases(m_running, m_step); }

bool Launcher::progressShown() const { return showsProgress(m_running, m_step); }

QString Launcher::installLabel() const { return toQString(kelvane::installLabel(m_installed)); }

bool Launcher::installAllowed() const
{
    return kelvane::installAllowed(!m_inputs.isEmpty(), m_running, m_playing, m_updating);
}

QString Launcher::installHelp() const { return toQString(kelvane::updateHelp(m_playing)); }

QString Launcher::playLabel() const { return toQString(kelvane::playLabel(m_playing)); }

bool Launcher::playAllowed() const { return !m_playing; }

QStringList Launcher::startMapChoices() const { return QStringList { toQString(normalStart) } + startMapLabels(); }

int Launcher::startMapChoice() const
{
    for (std::size_t index = 0; m_startMap && index < m_startMaps.size(); ++index) {
        if (QString::fromStdString(m_startMaps[index].map) == *m_startMap)
            return static_cast<int>(index) + 1;
    }
    return 0;
}

void Launcher::setStartMapChoice(int choice)
{
    if (choice > 0 && choice <= static_cast<int>(m_startMaps.size()))
        setStartMap(QString::fromStdString(m_startMaps[static_cast<std::size_t>(choice) - 1].map));
    else
        setStartMap(std::nullopt);
}

QString Launcher::shortenedName(const QString& name, const QFont& font, qreal width) const
{
    QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(name) <= width)
        return name;
    std::string bytes = name.toStdString();
    QString extension = QString::fromStdString(bytes.substr(extensionStart(bytes)));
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
    for (const MenuEntry& entry : moreMenu({ m_installed, m_running, m_playing, gamepadBindings() }))
        list << QVariantMap { { "key", toQString(entry.key) }, { "text", toQString(entry.text) },
            { "enabled", entry.enabled } };
    return list;
}

void Launcher::chooseMenuEntry(const QString& key)
{
    const std::vector<MenuEntry> entries = moreMenu({ m_installed, m_running, m_playing, gamepadBindings() });
    auto entry
        = std::find_if(entries.begin(), entries.end(), [&](const MenuEntry& e) { return toQString(e.key) == key; });
    if (key.isEmpty() || entry == entries.end() || !entry->enabled)
        return;
    if (key == "saves")
        open(savesURL());
    else if (key == "logs")
        open(logsURL());
    else if (key == "resetSettings")
        resetSettings();
    else if (key == "resetPad")
        resetPad();
    else if (key == "removeGame")
        removeGame();
    else if (key == "checkForUpdates")
        checkForUpdate(true);
    else if (key == "about")
        about();
}

} // namespace kelvane
