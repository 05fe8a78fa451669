#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqml.h>

namespace kelvane {

// A list model's rows, handed to a view in stages from the top: when the source fills, at most the first
// stage of them, then more each time showMore is called, until all are shown. A view that makes a place
// for every row then makes only a screenful before its first frame. Any other change to the source's rows
// (an insertion, a removal, a move) first shows them all, then passes on as it is; values of rows not yet
// shown change unseen.
class StagedRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int firstStage READ firstStage WRITE setFirstStage NOTIFY firstStageChanged)
    // The source's rows, shown or not yet.
    Q_PROPERTY(int total READ total NOTIFY totalChanged)
    Q_PROPERTY(bool complete READ complete NOTIFY completeChanged)
public:
    explicit StagedRows(QObject* parent = nullptr);

    QAbstractItemModel* source() const { return m_source; }
    void setSource(QAbstractItemModel* source);
    int firstStage() const { return m_firstStage; }
    void setFirstStage(int rows);
    int total() const { return m_total; }
    bool complete() const { return m_shown == m_total; }

    Q_INVOKABLE void showMore(int rows);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void sourceChanged();
    void firstStageChanged();
    void totalChanged();
    void completeChanged();

private:
    void follow(QAbstractItemModel* source);
    void showUpTo(int rows);
    void restage();

    QPointer<QAbstractItemModel> m_source;
    int m_firstStage = 0;
    int m_shown = 0;
    // The source fills from empty: its rows are then shown as a first stage rather than passed on.
    bool m_filling = false;
    // The source's rows as the view last heard of them, for the signals of a change.
    int m_total = 0;
};

} // namespace kelvane
