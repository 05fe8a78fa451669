#pragma once

#include "ui_fixture.h"

#include <QTest>

namespace kelvane::testing {

// What a screen reader does to a node: press a button or a menu item, toggle a switch.
inline void pressNode(const AccessibleNode& node)
{
    QVERIFY(node.interface && node.interface->actionInterface());
    node.interface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

inline void toggleNode(const AccessibleNode& node)
{
    QVERIFY(node.interface && node.interface->actionInterface());
    node.interface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

// A named item anywhere under another in the visual tree, where the items a view makes per row live.
inline QQuickItem* child(QQuickItem* parent, const char* name)
{
    if (!parent)
        return nullptr;
    for (QQuickItem* item : parent->childItems()) {
        if (item->objectName() == QLatin1String(name))
            return item;
        if (QQuickItem* found = child(item, name))
            return found;
    }
    return nullptr;
}

inline QQuickItem* viewItem(const WindowFixture& fixture, const std::string& name)
{
    return child(fixture.window->contentItem(), name.c_str());
}

inline bool shown(QQuickItem* item) { return item && item->isVisible(); }

} // namespace kelvane::testing
