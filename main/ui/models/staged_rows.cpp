/*
 * Mirrors the top m_shown rows of a source model, so row n here is row n there and no values are
 * stored. setSource wires up the source's signals through follow, and restage sets the counts and
 * closes the reset. Growth goes through showUpTo, which announces the added rows to the view as an
 * insertion. The source's own changes come in pairs: the about-to signal opens a change here and
 * the done signal closes it, so both handlers of a pair must skip the same cases.
 */
#include "ui/models/staged_rows.h"

#include <algorithm>
#include <utility>

namespace kelvane {

StagedRows::StagedRows(QObject* parent)
    : QAbstractListModel(parent)
{
}

void StagedRows::setSource(QAbstractItemModel* source)
{
    if (source == m_source)
        return;
    beginResetModel();
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source)
        follow(source);
    restage();
    emit sourceChanged();
}

// Negative counts become 0. Raising the stage can show more rows at once; lowering it hides none,
// because showUpTo does not shrink the list.
void StagedRows::setFirstStage(int rows)
{
    rows = std::max(0, rows);
    if (rows == m_firstStage)
        return;
    m_firstStage = rows;
    // A taller first stage asked before the view has drawn still belongs in its first frame.
    if (!m_filling)
        showUpTo(std::min(rows, m_total));
    emit firstStageChanged();
}

// With 50 rows and 20 shown, showMore(20) gives 40 and a second call stops at 50. During a fill it
// does nothing, as m_total is still 0.
void StagedRows::showMore(int rows)
{
    if (rows > 0 && !m_filling)
        showUpTo(std::min(m_total, m_shown + rows));
}

void StagedRows::showUpTo(int rows)
{
    if (rows <= m_shown)
        return;
    const bool wasComplete = complete();
    beginInsertRows(QModelIndex(), m_shown, rows - 1);
    // Set between begin and end, because rowCount reports m_shown and the view may read it as soon
    // as the insertion ends.
    m_shown = rows;
    endInsertRows();
    if (complete() != wasComplete)
        emit completeChanged();
}

// Ends the reset its caller began: the source is taken again from its first stage.
void StagedRows::restage()
{
    const bool wasComplete = complete();
    const int wasTotal = m_total;
    m_filling = false;
    m_total = m_source ? m_source->rowCount() : 0;
    m_shown = std::min(m_firstStage, m_total);
    endResetModel();
    if (m_total != wasTotal)
        emit totalChanged();
    if (complete() != wasComplete)
        emit completeChanged();
}

void StagedRows::follow(QAbstractItemModel* source)
{
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
        [this](const QModelIndex& parent, int first, int last) {
            if (parent.isValid())
                return;
            if (m_total == 0) {
                m_filling = true;
                return;
            }
            // Done first, while the source still holds its old rows: this insertion has to be
            // finished before the next one begins.
            showUpTo(m_total);
            beginInsertRows(QModelIndex(), first, last);
        });
    connect(source, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent) {
        if (parent.isValid())
            return;
        const bool wasComplete = complete();
        // A fill opened no insertion, so there is none to end: with a first stage of 20, 50 new
        // rows give a total of 50 and 20 shown.
        if (std::exchange(m_filling, false)) {
            m_total = m_source->rowCount();
            emit totalChanged();
            showUpTo(std::min(m_firstStage, m_total));
        } else {
            m_total = m_shown = m_source->rowCount();
            endInsertRows();
            emit totalChanged();
        }
        if (complete() != wasComplete)
            emit completeChanged();
    });
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex& parent, int first, int last) {
            if (parent.isValid())
                return;
            showUpTo(m_total);
            beginRemoveRows(QModelIndex(), first, last);
        });
    connect(source, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent) {
        if (parent.isValid())
            return;
        m_total = m_shown = m_source->rowCount();
        endRemoveRows();
        emit totalChanged();
    });
    connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this,
        [this](const QModelIndex& from, int first, int last, const QModelIndex& to, int before) {
            if (from.isValid() || to.isValid())
                return;
            // A move may carry a row across the edge of the shown part; with all rows shown, the
            // source's row numbers can be passed on unchanged.
            showUpTo(m_total);
            beginMoveRows(QModelIndex(), first, last, QModelIndex(), before);
        });
    connect(
        source, &QAbstractItemModel::rowsMoved, this, [this](const QModelIndex& from, int, int, const QModelIndex& to) {
            if (!from.isValid() && !to.isValid())
                endMoveRows();
        });
    connect(source, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
            // With 20 shown, a change to rows 15 to 30 goes on as 15 to 19, and one to rows 25 to
            // 30 is dropped.
            const int last = std::min(bottomRight.row(), m_shown - 1);
            if (!topLeft.parent().isValid() && topLeft.row() <= last)
                emit dataChanged(index(topLeft.row()), index(last), roles);
        });
    // A list reordered or rebuilt as a whole is taken again from its first stage.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] { restage(); });
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::layoutChanged, this, [this] { restage(); });
    // The QPointer is already null when destroyed is emitted, so restage counts no rows and does
    // not call the dying model.
    connect(source, &QObject::destroyed, this, [this] {
        beginResetModel();
        restage();
        emit sourceChanged();
    });
}

int StagedRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_shown; }

QVariant StagedRows::data(const QModelIndex& index, int role) const
{
    if (!m_source || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return m_source->data(m_source->index(index.row(), 0), role);
}

QHash<int, QByteArray> StagedRows::roleNames() const
{
    return m_source ? m_source->roleNames() : QHash<int, QByteArray>();
}

} // namespace kelvane
