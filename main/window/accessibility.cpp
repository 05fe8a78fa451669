#include "accessibility.h"

#include <QQuickItem>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace kelvane {

namespace {

class QuickItemInterface final : public QAccessibleQuickItem {
public:
    explicit QuickItemInterface(QQuickItem* item)
        : QAccessibleQuickItem(item)
    {
        QObject::connect(item, &QQuickItem::enabledChanged, item, [item] {
            QAccessible::State changed;
            changed.disabled = true;
            QAccessibleStateChangeEvent event(item, changed);
            QAccessible::updateAccessibility(&event);
        });
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleQuickItem::state();
        if (!item()->isEnabled()) {
            state.disabled = true;
            state.focusable = false;
        }
        return state;
    }
};

// Asked with the most derived class name first, so it answers before Qt Quick's own factory, which waits
// for the name QQuickItem; it makes the same items accessible as that one does.
QAccessibleInterface* quickItemInterface(const QString&, QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item || !QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    return new QuickItemInterface(item);
}

} // namespace

void installAccessibility() { QAccessible::installFactory(quickItemInterface); }

} // namespace kelvane
