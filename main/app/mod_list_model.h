#pragma once

#include "core/mods/mod_list.h"
#include "core/mods/mod_overrides.h"
#include "core/window/window_cards.h"

#include <QAbstractListModel>
#include <unordered_map>
#include <vector>

namespace kelvane {

// The mod list, one row per mod, top to bottom, with everything a row shows and the actions its controls
// take. A new list is taken in place: rows that stay are moved and changed rather than rebuilt, so one
// switch flipped in a long list redraws the rows it touches, not the whole list.
class ModListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int enabledCount READ enabledCount NOTIFY enabledCountChanged)
    // What the player typed to narrow the list; rows whose names do not contain it, ignoring case, are
    // not shown. Rows keep their order and their places in the list.
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    // A list this long is offered the filter; a shorter one has none, and loses the one it had.
    Q_PROPERTY(bool filterOffered READ filterOffered NOTIFY filterOfferedChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1, // QString
        EnabledRole, // bool
        MissingRole, // bool
        PositionRole, // int: the place among the switched-on mods, from 0; -1 for a mod that is off
        OverriddenRole, // int: the mod's files that a mod lower in the list also provides
        WinnersRole, // QStringList: the mods whose copies of those files the engine loads, in list order
        SwitchUsableRole, // bool: the switch can be flipped now
        ArrowsShownRole, // bool: the mod is switched on, so its arrows are shown
        UpDimmedRole, // bool: the mod cannot rise further, so the up arrow is dimmed
        DownDimmedRole, // bool
        UpEnabledRole, // bool: the up arrow can be pressed now
        DownEnabledRole, // bool
        OverrideShownRole, // bool: the mod is on and a lower mod overrides some of its files
        OverrideTextRole, // QString: "overridden: N files"
        AccessibleNameRole, // QString: what a screen reader calls the row's switch
        AccessibleDescriptionRole, // QString: the override note's help, naming the winners, as its tip shows it
        MoveUpNameRole, // QString: what a screen reader calls the up arrow, naming the mod
        MoveDownNameRole, // QString
        ShownRole, // bool: the name contains the filter, or there is none
    };
    Q_ENUM(Role)

    explicit ModListModel(QObject* parent = nullptr);

    const std::vector<Mod>& mods() const { return m_mods; }
    int enabledCount() const { return m_enabledCount; }
    QString filter() const { return m_filter; }
    void setFilter(const QString& filter);
    bool filterOffered() const { return rowCount() > filterThreshold; }

    // While the game plays, the switches and arrows cannot be used.
    void setPlaying(bool playing);

    // The actions of a row's controls, taken only while the row offers them: the switch, and the arrows
    // that swap a switched-on mod with its neighbour.
    Q_INVOKABLE void switchMod(int row, bool on);
    Q_INVOKABLE void moveUp(int row);
    Q_INVOKABLE void moveDown(int row);

    // The same changes, whatever the row offers now. A mod switched on or off goes to the end of the
    // switched-on mods; a switched-on mod moves by steps among them, and a move past either end is
    // refused. Each change taken is announced as edited, the row changes first.
    void setEnabled(int row, bool on);
    void move(int row, qint64 by);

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
    void filterChanged();
    void filterOfferedChanged();
    // The list differs from what it was; announced once its rows are done.
    void modsChanged();
    // A row's action changed the list, which is now to be saved.
    void edited();

private:
    static constexpr int filterThreshold = 12;

    bool shown(const Mod& mod) const;
    void removeRowsNotIn(const std::vector<std::string>& keep);
    void arrange(const std::vector<Mod>& mods, const std::vector<std::string>& keys, const std::vector<int>& positions);
    void moveRowBefore(int from, int before);
    void take(std::vector<Mod> mods);
    ModArrows arrows(int row) const;

    bool m_playing = false;
    std::vector<Mod> m_mods;
    std::vector<int> m_positions;
    std::vector<std::string> m_keys;
    int m_enabledCount = 0;
    QString m_filter;
    std::string m_foldedFilter;
    std::unordered_map<std::string, ModOverride> m_overrides; // by mod name
};

} // namespace kelvane
