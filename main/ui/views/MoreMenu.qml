pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Kelvane

// The bottom row's "More" menu. Its entries and their states are read from the launcher each time it
// opens, the gamepad count with them.
T.Menu {
    id: moreMenu

    required property Launcher launcher
    // The bottom row, which gives the focus back to the button when the menu closes.
    required property Footer footer
    // The button that opens the menu.
    required property ActionButton opener

    function openBelow() {
        openedBy = opener.focusReason;
        entries = launcher.menuEntries();
        popup(opener, 0, opener.height + 4);
    }

    objectName: "moreMenu"
    property var entries: []
    // How "More" had the focus, so that it has it back the same way, its mark shown if it was.
    property int openedBy: Qt.OtherFocusReason

    // As wide as its longest entry needs, in whichever language.
    readonly property real widestEntry: {
        let widest = 0;
        for (let index = 0; index < count; ++index)
            widest = Math.max(widest, itemAt(index).implicitWidth);
        return widest;
    }

    padding: 5
    implicitWidth: Math.max(250, widestEntry + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    margins: 0
    contentItem: MenuList {
        menu: moreMenu
    }
    background: MenuPanel {
    }
    // Closed without an entry that takes the focus elsewhere (a dialog), the menu leaves it on the
    // window itself; it goes back to "More".
    onClosed: moreMenu.footer.takeBackFocus(moreMenu.opener, openedBy)

    // Each entry becomes a menu item, the divider a separator, so a screen reader tells them apart.
    Instantiator {
        model: moreMenu.entries

        delegate: QtObject {
            required property var modelData

            readonly property Item item: modelData.divider ? divider.createObject(null) : menuEntry.createObject(null, {
                    "entry": modelData
                })
        }
        onObjectAdded: (index, object) => moreMenu.insertItem(index, object.item)
        onObjectRemoved: (index, object) => {
            moreMenu.removeItem(object.item);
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
        id: menuEntry

        T.MenuItem {
            id: item

            property menuChoice entry

            objectName: "menu " + entry.text
            text: entry.text
            enabled: entry.enabled
            checkable: entry.checkable
            checked: entry.checked
            implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
            implicitHeight: Theme.entryHeight
            padding: 6
            leftPadding: 10
            // A ticked entry keeps its text clear of the tick.
            rightPadding: 10 + (checkable ? Theme.bodySize + Theme.symbolSpacing : 0)
            Accessible.name: text
            Accessible.onPressAction: choose()
            onTriggered: moreMenu.launcher.chooseMenuEntry(entry.key)

            function choose() {
                if (!enabled)
                    return;
                moreMenu.close();
                moreMenu.launcher.chooseMenuEntry(entry.key);
            }

            contentItem: Text {
                text: item.text
                textFormat: Text.PlainText
                font.pixelSize: Theme.bodySize
                color: Theme.text
                opacity: item.enabled ? 1 : Theme.disabledEntryOpacity
                verticalAlignment: Text.AlignVCenter
                Accessible.ignored: true
            }
            // A ticked entry shows its tick at the end, where it does not push the texts out of line.
            indicator: Symbol {
                x: item.width - width - 10
                anchors.verticalCenter: parent.verticalCenter
                visible: item.checkable && item.checked
                name: "checkmark"
                color: Theme.gold
                font.pixelSize: Theme.bodySize
            }
            background: Rectangle {
                radius: Theme.entryRadius
                color: item.highlighted ? Theme.faded(Theme.gold, 0.22) : "transparent"
            }
        }
    }
}
