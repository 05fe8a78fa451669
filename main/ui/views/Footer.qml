pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kelvane

// The bottom row: the "More" menu, then the main action, Install while there is something to install,
// otherwise the start-map picker and Play.
RowLayout {
    id: footer

    required property Launcher launcher
    // The button Return presses: Install or Play, whichever is shown.
    readonly property ActionButton defaultButton: launcher.setup ? installButton : playButton

    function takeBackFocus(opener: Item, reason: int) {
        const focused = footer.Window.activeFocusItem;
        if (focused === null || focused === footer.Window.contentItem)
            opener.forceActiveFocus(reason);
    }

    // Quitting from the keyboard closes the window, with what closing it does.
    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: footer.Window.window.close()
    }

    ActionButton {
        id: moreButton

        objectName: "more"
        //: the menu button of the bottom row
        text: qsTr("More")
        symbol: "ellipsis.circle"
        labelColour: Theme.dim
        leftPadding: 2
        rightPadding: 4
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: Theme.controlHeight
        // It opens a menu, and says so; a control's Accessible.role does not hold (see accessibility.cpp).
        readonly property int accessibleRole: Accessible.ButtonMenu
        // The entries and their states are read as the menu opens, the gamepad count with them.
        onClicked: {
            moreMenu.openedBy = moreButton.focusReason;
            moreMenu.entries = footer.launcher.menuEntries();
            moreMenu.popup(moreButton, 0, moreButton.height + 4);
        }

        background: Item {
            FocusMark {
                shown: moreButton.visualFocus
                cornerRadius: Theme.smallRadius
            }
        }
    }

    T.Menu {
        id: moreMenu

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
        onClosed: footer.takeBackFocus(moreButton, openedBy)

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
            onTriggered: footer.launcher.chooseMenuEntry(entry.key)

            function choose() {
                if (!enabled)
                    return;
                moreMenu.close();
                footer.launcher.chooseMenuEntry(entry.key);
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

    Item {
        Layout.fillWidth: true
    }

    GoldButton {
        id: installButton

        objectName: "install"
        visible: footer.launcher.setup
        text: footer.launcher.installLabel
        minimumLabelWidth: 110
        enabled: footer.launcher.installAllowed
        help: footer.launcher.installHelp
        onClicked: footer.launcher.install()
    }

    // The start-map picker, made from its file the first time there is a map to choose (most games offer
    // only the normal start), then kept, so a picker that had the keyboard hides rather than goes.
    Loader {
        id: pickerPlace

        readonly property bool shown: !footer.launcher.setup && footer.launcher.startMapChoices.length > 1

        visible: shown
        active: false
        onShownChanged: if (shown)
            active = true
        Component.onCompleted: {
            setSource("StartMapPicker.qml", {
                    "launcher": footer.launcher,
                    "footer": footer
                });
            active = shown;
        }
    }

    GoldButton {
        id: playButton

        objectName: "play"
        visible: !footer.launcher.setup
        text: footer.launcher.playLabel
        symbol: "play.fill"
        minimumLabelWidth: 110
        enabled: footer.launcher.playAllowed
        onClicked: footer.launcher.play()
    }
}
