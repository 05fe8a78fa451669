#include "accessibility.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qaccessiblequickview_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <utility>

namespace kelvane {

namespace {

// Qt Quick reports places in the window's logical pixels, while a screen reader, a magnifier or a pointer
// review works in the screen's own; on a scaled screen every box would be drawn at a fraction of the
// control. The screen's pixels are the desktop's unit, so they are what is reported.
QRect devicePixels(const QRect& logical, const QWindow* window)
{
    return window ? QHighDpi::toNativePixels(logical, window) : logical;
}

class QuickItemInterface : public QAccessibleQuickItem {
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
        // A menu button says that it opens something, as the desktop's own do.
        if (role() == QAccessible::ButtonMenu || role() == QAccessible::ComboBox)
            state.hasPopup = true;
        return state;
    }

    // Qt Quick Controls put their own role back over the one a view gives, as accessibility starts; a view
    // that needs another for a control (a menu button, a link) declares it as accessibleRole.
    QAccessible::Role role() const override
    {
        QVariant declared = item()->property("accessibleRole");
        return declared.isValid() ? QAccessible::Role(declared.toInt()) : QAccessibleQuickItem::role();
    }

    QRect rect() const override { return devicePixels(QAccessibleQuickItem::rect(), window()); }
};

// An item read as one line of text, which Qt Quick gives only to editable items and plain texts.
class OneLineInterface : public QuickItemInterface {
public:
    using QuickItemInterface::QuickItemInterface;

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? line() : QuickItemInterface::text(kind);
    }

    QString text(int startOffset, int endOffset) const override
    {
        return line().mid(startOffset, endOffset < 0 ? -1 : endOffset - startOffset);
    }

    int characterCount() const override { return int(line().size()); }
    int cursorPosition() const override { return 0; }
    int selectionCount() const override { return 0; }

    // The line is read whole, whatever unit is asked for.
    QString textAtOffset(int, QAccessible::TextBoundaryType, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return line();
    }

    QString textBeforeOffset(int, QAccessible::TextBoundaryType, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        return {};
    }

    QString textAfterOffset(int, QAccessible::TextBoundaryType, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = characterCount();
        return {};
    }

protected:
    virtual QString line() const = 0;

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QuickItemInterface::interface_cast(type);
    }
};

// A picker is read by its chosen entry, its text and its value, as a desktop combo box is.
class ComboBoxInterface final : public OneLineInterface {
public:
    using OneLineInterface::OneLineInterface;

protected:
    QString line() const override { return item()->property("displayText").toString(); }
};

// A plain text that serves as a status line is read as text, and each change of it is sent as its text
// replaced, which is how a live region has a screen reader speak it wherever the focus is. The role is
// asked each time: the interface is made before the view's bindings have given the item its role.
class TextItemInterface final : public OneLineInterface {
public:
    explicit TextItemInterface(QQuickText* label)
        : OneLineInterface(label)
        , m_shown(label->text())
    {
        QObject::connect(label, &QQuickText::textChanged, label, [this, label](const QString& text) {
            QString before = std::exchange(m_shown, text);
            if (!isStatusLine())
                return;
            QAccessibleTextUpdateEvent event(label, 0, before, text);
            QAccessible::updateAccessibility(&event);
        });
    }

protected:
    QString line() const override { return m_shown; }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface && !isStatusLine())
            return QuickItemInterface::interface_cast(type);
        return OneLineInterface::interface_cast(type);
    }

private:
    bool isStatusLine() const { return role() == QAccessible::StatusBar; }

    QString m_shown; // what a screen reader was last told
};

class QuickWindowInterface final : public QAccessibleQuickWindow {
public:
    using QAccessibleQuickWindow::QAccessibleQuickWindow;

    QRect rect() const override
    {
        return devicePixels(QAccessibleQuickWindow::rect(), qobject_cast<QWindow*>(object()));
    }
};

// Asked with the most derived class name first, so it answers before Qt Quick's own factory, which waits
// for the names QQuickItem and QQuickWindow; it makes the same objects accessible as that one does.
QAccessibleInterface* quickInterface(const QString&, QObject* object)
{
    if (auto* window = qobject_cast<QQuickWindow*>(object))
        return new QuickWindowInterface(window);
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item || !QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    if (item->inherits("QQuickComboBox"))
        return new ComboBoxInterface(item);
    if (auto* label = qobject_cast<QQuickText*>(item))
        return new TextItemInterface(label);
    return new QuickItemInterface(item);
}

} // namespace

void installAccessibility() { QAccessible::installFactory(quickInterface); }

} // namespace kelvane
