#include "app/mod_list_model.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

// Taking a new list in place: the fewest row moves, insertions and removals, then the changed rows.
namespace kelvane {

namespace {

// Mods.ini may switch on one name twice, so a name alone does not tell rows apart; its count among the
// rows of that name above it does.
std::vector<std::string> rowKeys(const std::vector<Mod>& mods)
{
    std::unordered_map<std::string, int> seen;
    std::vector<std::string> keys;
    keys.reserve(mods.size());
    for (const Mod& mod : mods) {
        std::string key = mod.name;
        key += '\0';
        key += std::to_string(seen[mod.name]++);
        keys.push_back(std::move(key));
    }
    return keys;
}

std::vector<int> switchedOnPositions(const std::vector<Mod>& mods)
{
    std::vector<int> positions;
    positions.reserve(mods.size());
    int next = 0;
    for (const Mod& mod : mods)
        positions.push_back(mod.enabled ? next++ : -1);
    return positions;
}

// Which entries of sequence form one longest strictly increasing run (not necessarily adjacent).
std::vector<bool> longestIncreasing(const std::vector<size_t>& sequence)
{
    std::vector<size_t> tails; // per run length, the entry ending the run with the smallest last value
    std::vector<std::ptrdiff_t> previous(sequence.size(), -1);
    for (size_t entry = 0; entry < sequence.size(); ++entry) {
        auto place = std::lower_bound(tails.begin(), tails.end(), sequence[entry],
            [&](size_t tail, size_t value) { return sequence[tail] < value; });
        if (place != tails.begin())
            previous[entry] = static_cast<std::ptrdiff_t>(*(place - 1));
        if (place == tails.end())
            tails.push_back(entry);
        else
            *place = entry;
    }
    std::vector<bool> inside(sequence.size(), false);
    for (std::ptrdiff_t entry = tails.empty() ? -1 : static_cast<std::ptrdiff_t>(tails.back()); entry >= 0;
         entry = previous[static_cast<size_t>(entry)])
        inside[static_cast<size_t>(entry)] = true;
    return inside;
}

// Moves the element at from to just before the element at before, both counted before the move.
template <typename Value> void moveElement(std::vector<Value>& values, int from, int before)
{
    auto start = values.begin();
    if (from < before)
        std::rotate(start + from, start + from + 1, start + before);
    else
        std::rotate(start + before, start + from, start + from + 1);
}

template <typename Value>
void insertElements(std::vector<Value>& values, int at, const std::vector<Value>& from, int first, int count)
{
    values.insert(values.begin() + at, from.begin() + first, from.begin() + first + count);
}

} // namespace

void ModListModel::setMods(std::vector<Mod> mods)
{
    if (mods == m_mods)
        return;
    const bool offeredBefore = filterOffered();
    std::vector<std::string> keys = rowKeys(mods);
    std::vector<int> positions = switchedOnPositions(mods);
    // Rows read while they are inserted already draw their arrows against the new count.
    const int enabledBefore = m_enabledCount;
    const int enabled
        = static_cast<int>(std::count_if(mods.begin(), mods.end(), [](const Mod& mod) { return mod.enabled; }));
    m_enabledCount = enabled;
    removeRowsNotIn(keys);
    arrange(mods, keys, positions);

    // Every row now stands where it belongs; what is left is telling which rows show other values. A row
    // that kept its place may still show other arrows, the count of switched-on mods having changed.
    int changedFrom = -1;
    int rows = static_cast<int>(mods.size());
    for (int row = 0; row <= rows; ++row) {
        auto at = static_cast<size_t>(row);
        if (row < rows
            && (m_mods[at] != mods[at] || m_positions[at] != positions[at]
                || modArrows(m_positions[at], enabledBefore, m_playing)
                    != modArrows(positions[at], enabled, m_playing))) {
            m_mods[at] = std::move(mods[at]);
            m_positions[at] = positions[at];
            if (changedFrom < 0)
                changedFrom = row;
        } else if (changedFrom >= 0) {
            emit dataChanged(index(changedFrom), index(row - 1));
            changedFrom = -1;
        }
    }

    if (enabled != enabledBefore)
        emit enabledCountChanged();
    if (filterOffered() != offeredBefore) {
        // A filter the player can no longer see or clear must not keep rows hidden.
        if (!filterOffered())
            setFilter(QString());
        emit filterOfferedChanged();
    }
    emit modsChanged();
}

void ModListModel::removeRowsNotIn(const std::vector<std::string>& keep)
{
    std::unordered_set<std::string> kept(keep.begin(), keep.end());
    for (int last = rowCount() - 1; last >= 0;) {
        if (kept.contains(m_keys[static_cast<size_t>(last)])) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !kept.contains(m_keys[static_cast<size_t>(first - 1)]))
            --first;
        beginRemoveRows(QModelIndex(), first, last);
        m_mods.erase(m_mods.begin() + first, m_mods.begin() + last + 1);
        m_positions.erase(m_positions.begin() + first, m_positions.begin() + last + 1);
        m_keys.erase(m_keys.begin() + first, m_keys.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }
}

// The rows that already stand in the new order among themselves (the longest such run) stay where they
// are. Going up from the bottom of the new list, every other row is put just before the row that
// follows it there, which is already in its final place; rows new to the list are inserted the same way.
void ModListModel::arrange(
    const std::vector<Mod>& mods, const std::vector<std::string>& keys, const std::vector<int>& positions)
{
    std::unordered_map<std::string, size_t> target;
    for (size_t row = 0; row < keys.size(); ++row)
        target.emplace(keys[row], row);
    std::vector<size_t> sequence;
    for (const std::string& key : m_keys)
        sequence.push_back(target.at(key));
    std::vector<bool> inOrder = longestIncreasing(sequence);
    std::unordered_set<std::string> staying;
    std::unordered_set<std::string> present(m_keys.begin(), m_keys.end());
    for (size_t row = 0; row < m_keys.size(); ++row) {
        if (inOrder[row])
            staying.insert(m_keys[row]);
    }

    auto rowOf = [this](const std::string& key) {
        return static_cast<int>(std::find(m_keys.begin(), m_keys.end(), key) - m_keys.begin());
    };
    for (int row = static_cast<int>(keys.size()) - 1; row >= 0;) {
        const std::string& key = keys[static_cast<size_t>(row)];
        if (staying.contains(key)) {
            --row;
            continue;
        }
        int before = row + 1 < static_cast<int>(keys.size()) ? rowOf(keys[static_cast<size_t>(row) + 1]) : rowCount();
        if (present.contains(key)) {
            moveRowBefore(rowOf(key), before);
            --row;
        } else {
            // A run of new rows goes in at once.
            int first = row;
            while (first > 0 && !present.contains(keys[static_cast<size_t>(first - 1)]))
                --first;
            int count = row - first + 1;
            beginInsertRows(QModelIndex(), before, before + count - 1);
            insertElements(m_mods, before, mods, first, count);
            insertElements(m_positions, before, positions, first, count);
            insertElements(m_keys, before, keys, first, count);
            endInsertRows();
            row = first - 1;
        }
    }
}

void ModListModel::moveRowBefore(int from, int before)
{
    if (before == from || before == from + 1)
        return;
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), before);
    moveElement(m_mods, from, before);
    moveElement(m_positions, from, before);
    moveElement(m_keys, from, before);
    endMoveRows();
}

} // namespace kelvane
