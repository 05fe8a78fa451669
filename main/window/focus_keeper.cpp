#include "focus_keeper.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace kelvane {

namespace {

// A menu or popup that closes gives the focus back to the control that opened it; the chain after one of
// its entries leads nowhere a user meant.
bool insidePopup(const QQuickItem* item)
{
    for (; item; item = item->parentItem()) {
        if (item->inherits("QQuickPopupItem"))
            return true;
    }
    return false;
}

} // namespace

FocusKeeper::FocusKeeper(QQuickWindow& window)
    : QObject(&window)
    , m_window(window)
{
    connect(&window, &QQuickWindow::activeFocusItemChanged, this, &FocusKeeper::focusMoved);
}

// Qt Quick gives the focus of a control that is disabled to the focus scope around it (the window's
// root, or a list), and leaves it on one that is hidden. Either way Tab starts over or goes nowhere, and
// Space does nothing.
bool FocusKeeper::dropped(const QQuickItem* lost) const
{
    QQuickItem* now = m_window.activeFocusItem();
    return !now || now == lost || now == m_window.contentItem() || now->isAncestorOf(lost);
}

void FocusKeeper::focusMoved()
{
    QQuickItem* now = m_window.activeFocusItem();
    if (now && now != m_focused && now != m_window.contentItem() && !now->isAncestorOf(m_focused)) {
        if (m_focused)
            m_focused->disconnect(this);
        m_focused = now;
        connect(now, &QQuickItem::visibleChanged, this, &FocusKeeper::focusMoved);
        connect(now, &QQuickItem::enabledChanged, this, &FocusKeeper::focusMoved);
        // Read now: the control forgets how it got the focus as soon as it loses it.
        QVariant reason = now->property("focusReason");
        m_reason = reason.isValid() ? reason.value<Qt::FocusReason>() : Qt::OtherFocusReason;
        return;
    }
    QPointer<QQuickItem> lost = m_focused;
    if (!lost || (lost->isEnabled() && lost->isVisible()))
        return;
    // Once the change that took the control away has settled, so that a control it brings (Cancel) is
    // in the chain and a dialog it opens has had its chance to take the focus.
    QTimer::singleShot(0, this, [this, lost, reason = m_reason] { handOn(lost, reason); });
}

void FocusKeeper::handOn(QPointer<QQuickItem> lost, Qt::FocusReason reason)
{
    if (!lost || !dropped(lost) || (lost->isEnabled() && lost->isVisible()) || insidePopup(lost))
        return;
    QQuickItem* next = lost->nextItemInFocusChain(true);
    if (next && next != lost)
        next->forceActiveFocus(reason);
}

} // namespace kelvane
