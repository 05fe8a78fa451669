#pragma once

#include "core/mods/mod_list.h"
#include "core/mods/mod_overrides.h"

#include <QAbstractListModel>
#include <unordered_map>
#include <vector>

namespace kelvane {

// The mod list as the window's list view reads it, one row per mod, top to bottom. A new list is taken
// in place: rows that stay are moved and changed rather than rebuilt, so one switch flipped in a long
// list redraws the rows it touches, not the whole list.
class ModListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int enabledCount READ enabledCount NOTIFY enabledCountChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1, // QString
        EnabledRole, // bool
        MissingRole, // bool
        PositionRole, // int: the place among the switched-on mods, from 0; -1 for a mod that is off
        OverriddenRole, // int: the mod's files that a mod lower in the list also provides
        WinnersRole, // QStringList: the mods whose copies of those files the engine loads, in list order
    };
    Q_ENUM(Role)

    explicit ModListModel(QObject* parent = nullptr);

    const std::vector<Mod>& mods() const { return m_mods; }
    int enabledCount() const { return m_enabledCount; }

    // Takes mods as the new list with the fewest row moves, insertions and removals that turn the old
    // rows into the new ones, then announces the rows whose values changed. Rows are matched by name
    // (the n-th mod of a name with the n-th of the same name), never reset.
    void setMods(std::vector<Mod> mods);

    // Takes the override counts of the switched-on mods and announces the rows whose counts or winners
    // changed; a mod without an entry overrides nothing.
    void setOverrides(const std::vector<ModOverride>& overrides);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void enabledCountChanged();

private:
    void removeRowsNotIn(const std::vector<std::string>& keep);
    void arrange(const std::vector<Mod>& mods, const std::vector<std::string>& keys, const std::vector<int>& positions);
    void moveRowBefore(int from, int before);

    std::vector<Mod> m_mods;
    std::vector<int> m_positions;
    std::vector<std::string> m_keys;
    int m_enabledCount = 0;
    std::unordered_map<std::string, ModOverride> m_overrides; // by mod name
};

} // namespace kelvane
