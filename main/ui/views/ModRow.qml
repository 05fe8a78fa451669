import QtQuick
import QtQuick.Layouts
import Kelvane

// One mod of the list: its switch, its name and, while it is switched on, the arrows that move it. What
// it shows are its row's roles; its controls call the row's actions.
Rectangle {
    id: row

    required property ModListModel mods
    property int index: -1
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
            text: row.accessibleName
            checked: row.on
            enabled: row.switchUsable
            onToggled: {
                row.mods.switchMod(row.index, checked);
                // The switch shows the mod's state, not the click: the list may have refused the change.
                checked = Qt.binding(() => row.on);
            }
        }
        PlainLabel {
            objectName: "modName"
            // What the rest of the row takes beside the name.
            readonly property real missingWidth: row.missing ? missingLabel.implicitWidth + line.spacing : 0
            readonly property real overriddenWidth: row.overrideShown ? overriddenLabel.implicitWidth + line.spacing : 0
            readonly property real arrowsWidth: row.arrowsShown ? upArrow.implicitWidth + downArrow.implicitWidth + 2 * line.spacing : 0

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
            visible: row.overrideShown
            text: row.overrideText
            color: Theme.dim
            font.pixelSize: Theme.captionSize
            Accessible.description: row.accessibleDescription

            HoverHandler {
                id: overriddenHover
            }
            HelpTip {
                text: row.accessibleDescription
                visible: overriddenLabel.visible && overriddenHover.hovered
            }
        }
        Item {
            Layout.fillWidth: true
        }
        ArrowButton {
            id: upArrow

            objectName: "moveUp"
            visible: row.arrowsShown
            text: "Move up"
            symbol: "chevron.up"
            dimmed: row.upDimmed
            enabled: row.upEnabled
            onClicked: row.mods.moveUp(row.index)
        }
        ArrowButton {
            id: downArrow

            objectName: "moveDown"
            visible: row.arrowsShown
            text: "Move down"
            symbol: "chevron.down"
            dimmed: row.downDimmed
            enabled: row.downEnabled
            onClicked: row.mods.moveDown(row.index)
        }
    }
}
