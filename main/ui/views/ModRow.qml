import QtQuick
import QtQuick.Layouts
import Kelvane

// One mod of the list: its switch, its name and, while it is switched on, the arrows that move it.
Rectangle {
    id: row

    required property Launcher launcher
    property string name
    property bool on: false
    property bool missing: false
    // The place among the switched-on mods, -1 while off; and how many are on.
    property int position: -1
    property int switchedOn: 0
    readonly property var arrows: launcher.modArrows(position, switchedOn, launcher.playing)
    // The files of this mod that mods lower in the list replace, and those mods.
    property int overridden: 0
    property var winners: []
    readonly property var overrideNote: launcher.overrideNote(overridden, winners, on)

    objectName: "mod " + name
    implicitHeight: line.implicitHeight + 10
    radius: Theme.controlRadius
    color: on ? Theme.faded(Theme.white, 0.04) : "transparent"

    RowLayout {
        id: line

        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 5
        anchors.bottomMargin: 5
        spacing: Theme.itemSpacing

        GoldSwitch {
            id: modSwitch

            objectName: "switch"
            text: row.name
            checked: row.on
            enabled: !row.launcher.playing
            onToggled: {
                row.launcher.setMod(row.name, checked);
                // The switch shows the mod's state, not the click: the list may have refused the change.
                checked = Qt.binding(() => row.on);
            }
        }
        PlainLabel {
            objectName: "modName"
            // What the rest of the row takes beside the name.
            readonly property real missingWidth: row.missing ? missingLabel.implicitWidth + line.spacing : 0
            readonly property real overriddenWidth: row.overrideNote.shown ? overriddenLabel.implicitWidth + line.spacing : 0
            readonly property real arrowsWidth: row.arrows.shown ? upArrow.implicitWidth + downArrow.implicitWidth + 2 * line.spacing : 0

            // As wide as the name, shortened only when the rest of the row leaves too little room.
            Layout.preferredWidth: Math.min(implicitWidth, line.width - modSwitch.width - line.spacing - missingWidth - overriddenWidth - arrowsWidth - line.spacing)
            text: row.name
            color: row.on ? Theme.text : Theme.dim
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        PlainLabel {
            id: missingLabel

            objectName: "folderMissing"
            visible: row.missing
            text: "folder missing"
            color: Theme.amber
            font.pixelSize: Theme.captionSize
        }
        PlainLabel {
            id: overriddenLabel

            objectName: "overridden"
            visible: row.overrideNote.shown
            text: row.overrideNote.text
            color: Theme.dim
            font.pixelSize: Theme.captionSize
            Accessible.description: row.overrideNote.help

            HoverHandler {
                id: overriddenHover
            }
            HelpTip {
                text: row.overrideNote.help
                visible: overriddenLabel.visible && overriddenHover.hovered
            }
        }
        Item {
            Layout.fillWidth: true
        }
        ArrowButton {
            id: upArrow

            objectName: "moveUp"
            visible: row.arrows.shown
            text: "Move up"
            symbol: "chevron.up"
            dimmed: row.arrows.upDimmed
            enabled: row.arrows.upEnabled
            onClicked: row.launcher.moveMod(row.name, -1)
        }
        ArrowButton {
            id: downArrow

            objectName: "moveDown"
            visible: row.arrows.shown
            text: "Move down"
            symbol: "chevron.down"
            dimmed: row.arrows.downDimmed
            enabled: row.arrows.downEnabled
            onClicked: row.launcher.moveMod(row.name, 1)
        }
    }
}
