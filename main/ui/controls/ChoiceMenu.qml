pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Kelvane

// A small menu under the button that opens it. Its entries are plain objects: { key, text, help, enabled,
// checkable, checked } for an entry, { divider: true } for a line between groups; choosing an entry emits
// chosen(key). Closed without an entry that takes the keyboard elsewhere (a panel), it gives the keyboard
// back to its button, the way the button had it.
T.Menu {
    id: menu

    property var entries: []
    property Item opener: null
    property int openedBy: Qt.OtherFocusReason

    signal chosen(var key)

    function openBelow(button: ActionButton) {
        opener = button;
        openedBy = button.focusReason;
        popup(button, 0, button.height + 4);
    }

    // As wide as its longest entry needs, in whichever language.
    readonly property real widestEntry: {
        let widest = 0;
        for (let index = 0; index < count; ++index)
            widest = Math.max(widest, itemAt(index).implicitWidth);
        return widest;
    }

    padding: 5
    implicitWidth: Math.max(260, widestEntry + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    // Kept inside the window, whichever side of it the button is on.
    margins: 8
    contentItem: MenuList {
        menu: menu
    }
    background: MenuPanel {
    }
    onClosed: {
        if (!opener)
            return;
        const focused = opener.Window.activeFocusItem;
        if (focused === null || focused === opener.Window.contentItem)
            opener.forceActiveFocus(openedBy);
    }

    // Each entry becomes a menu item, a divider a separator, so a screen reader tells them apart.
    Instantiator {
        model: menu.entries

        delegate: QtObject {
            required property var modelData

            readonly property Item item: modelData.divider ? divider.createObject(null) : entry.createObject(null, {
                    "choice": modelData
                })
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object.item)
        onObjectRemoved: (index, object) => {
            menu.removeItem(object.item);
            object.item.destroy();
        }
    }

    Component {
        id: divider

        T.MenuSeparator {
            implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
            implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
            Accessible.role: Accessible.Separator
            padding: 2
            topPadding: 4
            bottomPadding: 4
            contentItem: Rectangle {
                implicitHeight: 1
                color: Theme.stroke
            }
        }
    }

    Component {
        id: entry

        T.MenuItem {
            id: item

            property var choice

            objectName: "menu " + choice.text
            text: choice.text
            enabled: choice.enabled !== false
            // Marked, never toggled by choosing: what is marked is the launcher's to say.
            readonly property bool marked: choice.checked === true
            implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
            implicitHeight: Theme.entryHeight
            padding: 6
            leftPadding: 10 + (choice.checkable ? markWidth + Theme.symbolSpacing : 0)
            readonly property real markWidth: 16
            rightPadding: 10
            // The control's own checkable and checked are what a screen reader gets (the control writes
            // them over the accessible ones); choosing toggles them, so the mark is bound back at once.
            checkable: choice.checkable === true
            checked: marked
            Accessible.name: text
            Accessible.description: choice.help ?? ""
            Accessible.checkable: checkable
            Accessible.checked: checked
            Accessible.onPressAction: choose()
            onToggled: checked = Qt.binding(() => item.marked)
            onTriggered: menu.chosen(choice.key)

            function choose() {
                if (!enabled)
                    return;
                menu.close();
                menu.chosen(choice.key);
            }

            indicator: Symbol {
                x: 10
                width: item.markWidth
                anchors.verticalCenter: parent.verticalCenter
                visible: item.choice.checkable === true
                name: "checkmark"
                color: Theme.gold
                opacity: item.marked ? 1 : 0
            }
            contentItem: Text {
                text: item.text
                textFormat: Text.PlainText
                font.pixelSize: Theme.bodySize
                color: Theme.text
                opacity: item.enabled ? 1 : Theme.disabledEntryOpacity
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                Accessible.ignored: true
            }
            background: Rectangle {
                radius: Theme.entryRadius
                color: item.highlighted ? Theme.faded(Theme.gold, 0.22) : "transparent"
            }
        }
    }
}
