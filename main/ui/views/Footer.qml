pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kelvane

// The bottom row: the "More" menu, then the main action, Install while there is something to install,
// otherwise the start-map picker and Play.
RowLayout {
    id: footer

    required property Launcher launcher
    // The button Return presses: Install or Play, whichever is shown.
    readonly property ActionButton defaultButton: launcher.setup ? installButton : playButton
    // The "More" menu once it has been opened, untyped so that naming its type does not load it sooner.
    property var moreMenu: null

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
        // The menu is made from its file the first time it opens (most starts never open it), then kept.
        onClicked: {
            if (!footer.moreMenu)
                footer.moreMenu = Qt.createComponent("MoreMenu.qml").createObject(footer, {
                        "launcher": footer.launcher,
                        "footer": footer,
                        "opener": moreButton
                    });
            footer.moreMenu.openBelow();
        }

        background: Item {
            FocusMark {
                shown: moreButton.visualFocus
                cornerRadius: Theme.smallRadius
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
