import QtQuick
import Kelvane

// One mod of the list: its switch, its name and, while it is switched on, the arrows that move it. What
// it shows are its row's roles; its controls call the row's actions, and keys it does not take itself go
// to the list.
Rectangle {
    id: row

    required property ModListModel mods
    property int index: -1
    // How many rows the list has, so the row can say where it stands.
    property int count: 0
    property string name
    property bool on: false
    property bool missing: false
    property bool switchUsable: false
    property bool arrowsShown: false
    property bool upDimmed: true
    property bool downDimmed: true
    property bool upEnabled: false
    property bool downEnabled: false
    // How many of this mod's files mods lower in the list replace, and the help naming those mods.
    property bool overrideShown: false
    property string overrideText
    property string accessibleName
    property string accessibleDescription
    property string moveUpName
    property string moveDownName
    // The row is built for the window's first frame. Its arrows, the dearest part of a row, are then built
    // just after that frame, their symbols standing in for them until they are, so the frame already
    // looks as the row will.
    property bool arrowsLater: false
    // An arrow's height, which the row has whether or not it has made its arrows.
    property real arrowHeight: 0
    // The row is near enough to the view to be drawn; a row far from it keeps its controls, for Tab and
    // the screen reader, but not their pictures.
    property bool drawn: true
    // The arrows, made the first time the mod is switched on and then kept: most mods of a long list are
    // off, and an arrow that hides keeps handing on its focus as before.
    property ArrowButton upArrow: null
    property ArrowButton downArrow: null

    // The player flipped the switch; the list takes the change so the row stays where it was on screen.
    signal switched(bool on)
    // Up or Down on one of the row's controls: the same control one shown row further.
    signal stepRequested(int by, string control)

    // Which control has the keyboard: "switch", "up", "down", or "" for none.
    function focusedControl() {
        if (modSwitch.activeFocus)
            return "switch";
        if (upArrow && upArrow.activeFocus)
            return "up";
        if (downArrow && downArrow.activeFocus)
            return "down";
        return "";
    }

    // Puts the keyboard on that control, or on the switch when the control cannot be used here; false
    // when neither can.
    function takeFocus(control) {
        const wanted = control === "up" ? upArrow : control === "down" ? downArrow : modSwitch;
        for (const candidate of [wanted, modSwitch]) {
            if (candidate && candidate.visible && candidate.enabled) {
                candidate.forceActiveFocus(Qt.TabFocusReason);
                return true;
            }
        }
        return false;
    }

    // A control that had the keyboard and can no longer be used passes it on in reading order, once the
    // row's roles have all settled, so it does not land on a neighbour that is about to go too.
    function handOn(control) {
        if (control.focus && !(control.visible && control.enabled))
            Qt.callLater(row.passOn, control);
    }

    function passOn(control) {
        if ((control.visible && control.enabled) || !control.focus)
            return;
        const holder = row.Window.activeFocusItem;
        if (holder && holder.activeFocusOnTab)
            return;
        const next = control.nextItemInFocusChain(true);
        if (next)
            next.forceActiveFocus(Qt.TabFocusReason);
    }

    objectName: "mod " + name
    // One height whatever the row shows, so switching a mod never moves what lies below the list.
    implicitHeight: Math.max(modSwitch.implicitHeight, arrowHeight, nameLabel.implicitHeight) + 10
    radius: Theme.controlRadius
    color: on && drawn ? Theme.rowWash : "transparent"

    onArrowsShownChanged: if (arrowsShown)
        arrows.active = true

    Accessible.role: Accessible.ListItem
    Accessible.name: name
    //: a row's place in the list, as in "2 of 3"
    Accessible.description: qsTr("%1 of %2").arg((index + 1).toLocaleString(Qt.locale(), "f", 0)).arg(count.toLocaleString(Qt.locale(), "f", 0))

    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Up && event.key !== Qt.Key_Down)
            return;
        const by = event.key === Qt.Key_Up ? -1 : 1;
        event.accepted = true;
        if (event.modifiers & Qt.AltModifier) {
            if (by < 0)
                row.mods.moveUp(row.index);
            else
                row.mods.moveDown(row.index);
        } else {
            row.stepRequested(by, row.focusedControl());
        }
    }

    // The switch, the name and its notes from the left, the arrows at the right; a positioner rather
    // than a layout, as a long list has many rows.
    Row {
        id: line

        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.itemSpacing

        GoldSwitch {
            id: modSwitch

            objectName: "switch"
            drawn: row.drawn
            anchors.verticalCenter: parent.verticalCenter
            text: row.accessibleName
            checked: row.on
            enabled: row.switchUsable
            onEnabledChanged: row.handOn(this)
            onToggled: {
                row.switched(checked);
                // The switch shows the mod's state, not the click: the list may have refused the change.
                checked = Qt.binding(() => row.on);
            }
        }
        PlainLabel {
            id: nameLabel

            objectName: "modName"
            // What the rest of the row takes beside the name.
            readonly property real notesWidth: notes.active ? notes.implicitWidth + line.spacing : 0
            readonly property real arrowsWidth: row.arrowsShown ? Math.max(arrows.implicitWidth, standIn.implicitWidth) + line.spacing : 0

            anchors.verticalCenter: parent.verticalCenter
            visible: row.drawn
            // As wide as the name, shortened only when the rest of the row leaves too little room.
            width: Math.max(0, Math.min(implicitWidth, row.width - 16 - modSwitch.width - line.spacing - notesWidth - arrowsWidth - line.spacing))
            text: row.name
            color: row.on ? Theme.text : Theme.dim
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        // The notes, made only for a row that shows one: most rows of a long list have their folder and
        // override nothing.
        // qmllint disable unqualified
        Loader {
            id: notes

            anchors.verticalCenter: parent.verticalCenter
            active: row.missing || row.overrideShown
            visible: active

            sourceComponent: Row {
                spacing: line.spacing

                PlainLabel {
                    objectName: "folderMissing"
                    visible: row.missing
                    text: qsTr("folder missing")
                    color: Theme.amber
                    font.pixelSize: Theme.captionSize
                }
                PlainLabel {
                    id: overriddenLabel

                    objectName: "overridden"
                    visible: row.overrideShown
                    text: row.overrideText
                    color: Theme.dim
                    font.pixelSize: Theme.captionSize
                    Accessible.description: row.accessibleDescription

                    // The help naming the mods that win is made, from its file, when first pointed at, as
                    // a button's help is.
                    HoverHandler {
                        id: overriddenHover

                        property bool tipMade: false

                        onHoveredChanged: if (hovered && !tipMade) {
                            tipMade = true;
                            Qt.createComponent("../controls/HelpTip.qml").createObject(overriddenLabel, {
                                    "parent": overriddenLabel,
                                    "text": Qt.binding(() => row.accessibleDescription),
                                    "visible": Qt.binding(() => overriddenLabel.visible && overriddenHover.hovered)
                                });
                        }
                    }
                }
            }
        }
        // qmllint enable unqualified
    }
    // qmllint disable unqualified
    Loader {
        id: standIn

        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        active: row.arrowsLater && arrows.visible && arrows.status !== Loader.Ready

        sourceComponent: Row {
            spacing: line.spacing

            ArrowGlyph {
                padding: 2
                name: "chevron.up"
                dimmed: row.upDimmed
                usable: row.upEnabled
            }
            ArrowGlyph {
                padding: 2
                name: "chevron.down"
                dimmed: row.downDimmed
                usable: row.downEnabled
            }
        }
    }
    Loader {
        id: arrows

        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: row.arrowsShown
        active: false
        asynchronous: row.arrowsLater
        Component.onCompleted: active = row.arrowsShown

        sourceComponent: Row {
            spacing: line.spacing

            ArrowButton {
                id: up

                objectName: "moveUp"
                text: row.moveUpName
                symbol: "chevron.up"
                dimmed: row.upDimmed
                enabled: row.upEnabled
                onEnabledChanged: row.handOn(this)
                onVisibleChanged: row.handOn(this)
                onClicked: row.mods.moveUp(row.index)
                Component.onCompleted: row.upArrow = up
            }
            ArrowButton {
                id: down

                objectName: "moveDown"
                text: row.moveDownName
                symbol: "chevron.down"
                dimmed: row.downDimmed
                enabled: row.downEnabled
                onEnabledChanged: row.handOn(this)
                onVisibleChanged: row.handOn(this)
                onClicked: row.mods.moveDown(row.index)
                Component.onCompleted: row.downArrow = down
            }
        }
    }
    // qmllint enable unqualified
}
