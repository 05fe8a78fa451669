#pragma once

#include <QObject>
#include <QPointer>

class QQuickItem;
class QQuickWindow;

namespace kelvane {

// Keeps the keyboard focus on a control when the one that had it is disabled or hidden (Play becoming
// "Playing…", Update giving way to the download): the focus goes on to the next control in Tab order, as
// a keyboard user would reach it, marked as it was. A control taking the focus in the same change (a
// dialog) keeps it.
class FocusKeeper final : public QObject {
    Q_OBJECT
public:
    explicit FocusKeeper(QQuickWindow& window);

private:
    void focusMoved();
    void handOn(QPointer<QQuickItem> lost, Qt::FocusReason reason);
    bool dropped(const QQuickItem* lost) const;

    QQuickWindow& m_window;
    QPointer<QQuickItem> m_focused;
    Qt::FocusReason m_reason = Qt::OtherFocusReason;
};

} // namespace kelvane
