/*
 * Holds the mod rows and answers the view's questions about them, role by role. The switched-on
 * mods come first, and edits keep it so: switchMod, moveUp and moveDown test what is allowed, then
 * setEnabled or move builds a changed copy and take puts it in place and emits edited. Overrides,
 * the filter and the playing state arrive separately, and each announces just the roles listed for
 * it. Positions are read by row number, so m_positions needs an entry for each row of m_mods.
 */
#include "app/mod_list_model.h"

#include "app/qt_conversions.h"
#include "app/window_texts.h"
#include "core/text/unicode_text.h"

#include <algorithm>

namespace kelvane {

ModListModel::ModListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int ModListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_mods.size());
}

ModArrows ModListModel::arrows(int row) const
{
    // The row is not checked here. data has been through checkIndex by then, and moveUp and
    // moveDown test the range first.
    return modArrows(m_positions[static_cast<size_t>(row)], m_enabledCount, m_playing);
}

QVariant ModListModel::data(const QModelIndex& index, int role) const
{
    // Turns away an index of another model, one past the end and one with a parent, so the
    // unchecked vector accesses below stay in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Mod& mod = m_mods[static_cast<size_t>(index.row())];
    // Overrides are kept by name rather than by row, so they still fit after a reorder.
    auto found = m_overrides.find(mod.name);
    int overridden = found == m_overrides.end() ? 0 : static_cast<int>(found->second.files);
    // A switched-off mod shows no override, although OverriddenRole still gives its count.
    bool overrideShown = mod.enabled && overridden > 0;
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
    case AccessibleNameRole:
        return toQString(mod.name);
    case EnabledRole:
        return mod.enabled;
    case MissingRole:
        return mod.missing;
    case PositionRole:
        return m_positions[static_cast<size_t>(index.row())];
    case OverriddenRole:
        return overridden;
    case WinnersRole:
        return found == m_overrides.end() ? QStringList() : toStringList(found->second.winners);
    case SwitchUsableRole:
        return !m_playing;
    case ArrowsShownRole:
        return arrows(index.row()).shown;
    case UpDimmedRole:
        return arrows(index.row()).upDimmed;
    case DownDimmedRole:
        return arrows(index.row()).downDimmed;
    case UpEnabledRole:
        return arrows(index.row()).upEnabled;
    case DownEnabledRole:
        return arrows(index.row()).downEnabled;
    case OverrideShownRole:
        return overrideShown;
    case OverrideTextRole:
        if (!overrideShown)
            return QString();
        //: how many of the mod's files another mod replaces
        return counted("kelvane::ModListModel", QT_TRANSLATE_N_NOOP("kelvane::ModListModel", "overridden: %n file(s)"),
            overridden,
            overridden == 1 ? QStringLiteral("overridden: 1 file")
                            : QStringLiteral("overridden: %1 files").arg(overridden));
    // found can be followed here: overrideShown needs a count above zero, which only an existing
    // entry gives.
    case AccessibleDescriptionRole:
        //: %1 lists the mods whose files win
        return overrideShown ? tr("Overridden by %1").arg(listed(toStringList(found->second.winners))) : QString();
    case MoveUpNameRole:
        return tr("Move %1 up").arg(toQString(mod.name));
    case MoveDownNameRole:
        return tr("Move %1 down").arg(toQString(mod.name));
    case ShownRole:
        return shown(mod);
    default:
        return {};
    }
}

QHash<int, QByteArray> ModListModel::roleNames() const
{
    // These replace the base class's names, so DisplayRole can be asked for by number but has no
    // name here.
    return { { NameRole, "name" }, { EnabledRole, "enabled" }, { MissingRole, "missing" }, { PositionRole, "position" },
        { OverriddenRole, "overridden" }, { WinnersRole, "winners" }, { SwitchUsableRole, "switchUsable" },
        { ArrowsShownRole, "arrowsShown" }, { UpDimmedRole, "upDimmed" }, { DownDimmedRole, "downDimmed" },
        { UpEnabledRole, "upEnabled" }, { DownEnabledRole, "downEnabled" }, { OverrideShownRole, "overrideShown" },
        { OverrideTextRole, "overrideText" }, { AccessibleNameRole, "accessibleName" },
        { AccessibleDescriptionRole, "accessibleDescription" }, { MoveUpNameRole, "moveUpName" },
        { MoveDownNameRole, "moveDownName" }, { ShownRole, "shown" } };
}

bool ModListModel::shown(const Mod& mod) const
{
    // Both sides are case folded, the filter just once in setFilter. An empty filter shows every
    // mod.
    return m_foldedFilter.empty() || caseFolded(mod.name).find(m_foldedFilter) != std::string::npos;
}

void ModListModel::setFilter(const QString& filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    m_foldedFilter = caseFolded(filter.toStdString());
    emit filterChanged();
    // Filtered rows stay in the model and only change their shown value, so row numbers keep their
    // meaning for switches and moves. An empty list has no last row to name, hence the test.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), { ShownRole });
}

void ModListModel::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), { SwitchUsableRole, UpEnabledRole, DownEnabledRole });
}

void ModListModel::switchMod(int row, bool on)
{
    // The playing test sits here and not in setEnabled, which Launcher::setMod reaches directly.
    if (!m_playing)
        setEnabled(row, on);
}

void ModListModel::moveUp(int row)
{
    // The range comes first because arrows reads m_positions unchecked.
    if (row >= 0 && row < rowCount() && arrows(row).upEnabled)
        move(row, -1);
}

void ModListModel::moveDown(int row)
{
    if (row >= 0 && row < rowCount() && arrows(row).downEnabled)
        move(row, 1);
}

void ModListModel::setEnabled(int row, bool on)
{
    // Also stops the -1 that Launcher::modRow gives for an unknown name.
    if (row < 0 || row >= rowCount())
        return;
    std::vector<Mod> mods = m_mods;
    Mod changed = mods[static_cast<size_t>(row)];
    changed.enabled = on;
    mods.erase(mods.begin() + row);
    // Counted after the erase, so the changed mod does not count itself, and it lands where the
    // two groups meet. With A and B on, C and D off, switching D on gives A, B, D, C; switching A
    // off instead gives B, A, C, D.
    auto switchedOn = std::count_if(mods.begin(), mods.end(), [](const Mod& mod) { return mod.enabled; });
    mods.insert(mods.begin() + switchedOn, std::move(changed));
    take(std::move(mods));
}

void ModListModel::move(int row, qint64 by)
{
    // The switched-on mods lead the list, so a row's place among them is its row.
    if (row < 0 || row >= m_enabledCount || by < -m_enabledCount || by > m_enabledCount)
        return;
    // The limits on by above keep this sum from overflowing.
    qint64 target = row + by;
    // With three mods on, row 2 moved by 1 would land on row 3, among the switched-off ones, so it
    // stays put.
    if (target < 0 || target >= m_enabledCount)
        return;
    std::vector<Mod> mods = m_mods;
    // The two mods trade places and those between stay: moving A by 2 in A, B, C gives C, B, A.
    std::swap(mods[static_cast<size_t>(row)], mods[static_cast<size_t>(target)]);
    take(std::move(mods));
}

void ModListModel::take(std::vector<Mod> mods)
{
    // The list is replaced before edited goes out, so whoever listens reads the new one.
    // Launcher's loads call setMods themselves and do not pass through here.
    setMods(std::move(mods));
    emit edited();
}

void ModListModel::setOverrides(const std::vector<ModOverride>& overrides)
{
    std::unordered_map<std::string, ModOverride> taken;
    // emplace keeps the first entry when a mod is named twice.
    for (const ModOverride& entry : overrides)
        taken.emplace(entry.mod, entry);
    // A missing entry compares as zero files and no winners, so going from no entry to an empty
    // one is no change.
    auto of = [](const std::unordered_map<std::string, ModOverride>& map, const std::string& name) {
        auto found = map.find(name);
        return found == map.end() ? ModOverride { name, 0, {} } : found->second;
    };
    // The comparison needs the old map, so the changed rows are collected before it is replaced.
    std::vector<int> changed;
    for (size_t row = 0; row < m_mods.size(); ++row) {
        if (of(m_overrides, m_mods[row].name) != of(taken, m_mods[row].name))
            changed.push_back(static_cast<int>(row));
    }
    // Replaced before the signals, because a view may call data while it handles dataChanged.
    m_overrides = std::move(taken);
    for (int row : changed) {
        emit dataChanged(index(row), index(row),
            { OverriddenRole, WinnersRole, OverrideShownRole, OverrideTextRole, AccessibleDescriptionRole });
    }
}

} // namespace kelvane
