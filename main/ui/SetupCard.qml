import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Shapes

// The setup card: the drop zone with the chosen inputs and their buttons, then the setup's phases with
// the bar, or the note on supported editions.
ColumnLayout {
    id: card

    required property var launcher
    // True while files are dragged over the window.
    property bool dropping: false

    spacing: 12

    Item {
        id: zone

        objectName: "dropZone"
        Layout.fillWidth: true
        implicitHeight: Math.max(150, zoneContent.implicitHeight) + 28

        Rectangle {
            anchors.fill: parent
            radius: 14
            color: card.dropping ? Theme.faded(Theme.gold, 0.08) : Theme.card
        }
        Shape {
            id: border

            objectName: "dropZoneBorder"
            anchors.fill: parent
            // The line runs inside the edge, as the zone's outline does elsewhere.
            readonly property real inset: 0.75
            readonly property real corner: 14 - inset

            ShapePath {
                strokeWidth: 1.5
                strokeColor: card.dropping ? Theme.gold : Theme.faded(Theme.gold, 0.35)
                strokeStyle: ShapePath.DashLine
                // In units of the line's width: 6 on, 5 off.
                dashPattern: [6 / 1.5, 5 / 1.5]
                fillColor: "transparent"
                startX: border.inset + border.corner
                startY: border.inset

                PathLine {
                    x: zone.width - border.inset - border.corner
                    y: border.inset
                }
                PathArc {
                    x: zone.width - border.inset
                    y: border.inset + border.corner
                    radiusX: border.corner
                    radiusY: border.corner
                }
                PathLine {
                    x: zone.width - border.inset
                    y: zone.height - border.inset - border.corner
                }
                PathArc {
                    x: zone.width - border.inset - border.corner
                    y: zone.height - border.inset
                    radiusX: border.corner
                    radiusY: border.corner
                }
                PathLine {
                    x: border.inset + border.corner
                    y: zone.height - border.inset
                }
                PathArc {
                    x: border.inset
                    y: zone.height - border.inset - border.corner
                    radiusX: border.corner
                    radiusY: border.corner
                }
                PathLine {
                    x: border.inset
                    y: border.inset + border.corner
                }
                PathArc {
                    x: border.inset + border.corner
                    y: border.inset
                    radiusX: border.corner
                    radiusY: border.corner
                }
            }
        }

        ColumnLayout {
            id: zoneContent

            x: 14
            width: zone.width - 28
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            Symbol {
                Layout.alignment: Qt.AlignHCenter
                visible: card.launcher.inputs.length === 0
                name: "tray.and.arrow.down"
                color: Theme.gold
                font.pixelSize: 30
            }
            PlainLabel {
                objectName: "dropPrompt"
                Layout.alignment: Qt.AlignHCenter
                visible: card.launcher.inputs.length === 0
                text: "Drop your copy of the game here"
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            PlainLabel {
                objectName: "dropKinds"
                Layout.fillWidth: true
                visible: card.launcher.inputs.length === 0
                text: "Installed game folder, CD, disc image (.iso, .bin/.cue, .mdf), installer or .zip"
                color: Theme.dim
                font.pixelSize: 12
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
            }
            Repeater {
                model: card.launcher.inputNames

                delegate: Row {
                    required property string modelData
                    required property int index

                    objectName: "input" + index
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 6

                    Symbol {
                        id: fileSymbol
                        anchors.verticalCenter: parent.verticalCenter
                        name: "doc.fill"
                        font.pixelSize: 15
                    }
                    PlainLabel {
                        objectName: "inputName"
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.launcher.shortenedName(modelData, font, zoneContent.width - fileSymbol.width - 6)
                        // The whole name for a screen reader, however short the line.
                        Accessible.name: modelData
                    }
                }
            }
            Row {
                Layout.alignment: Qt.AlignHCenter
                spacing: 8

                QuietButton {
                    objectName: "choose"
                    text: card.launcher.chooseLabel
                    enabled: !card.launcher.running
                    onClicked: card.launcher.choose()
                }
                QuietButton {
                    objectName: "clear"
                    visible: card.launcher.inputs.length > 0
                    text: "Clear"
                    enabled: !card.launcher.running
                    onClicked: card.launcher.clearInputs()
                }
            }
        }
    }

    Card {
        objectName: "phases"
        Layout.fillWidth: true
        visible: card.launcher.phasesShown

        Row {
            id: phaseRow

            // The phases spread over the line with the free space shared between them, at least 6 apart.
            readonly property real phasesWidth: {
                let total = 0;
                for (let index = 0; index < phaseGroups.count; ++index)
                    total += phaseGroups.itemAt(index) ? phaseGroups.itemAt(index).implicitWidth : 0;
                return total;
            }

            Layout.fillWidth: true
            spacing: Math.max(6, (width - phasesWidth) / Math.max(1, phaseGroups.count - 1))

            Repeater {
                id: phaseGroups

                model: card.launcher.phases

                delegate: Row {
                    required property var modelData
                    required property int index

                    objectName: "phase" + index
                    spacing: 6

                    Symbol {
                        objectName: "phaseSymbol"
                        anchors.verticalCenter: parent.verticalCenter
                        name: modelData.symbol
                        color: Theme.named(modelData.symbolColour)
                        font.pixelSize: 13
                    }
                    PlainLabel {
                        objectName: "phaseText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.text
                        color: Theme.named(modelData.textColour)
                        font.pixelSize: 12
                        // The four phases share one line; wide desktop fonts are drawn a little tighter.
                        font.letterSpacing: -0.25
                    }
                }
            }
        }
        ProgressBar {
            id: bar

            objectName: "progress"
            Layout.fillWidth: true
            visible: card.launcher.progressShown
            from: 0
            to: 1
            value: card.launcher.shownProgress
            Accessible.name: "Progress"

            background: Rectangle {
                implicitHeight: 6
                radius: 3
                color: Theme.faded(Theme.white, 0.08)
            }
            contentItem: Item {
                implicitHeight: 6

                Rectangle {
                    width: bar.visualPosition * parent.width
                    height: parent.height
                    radius: 3
                    color: Theme.gold
                }
            }
        }
    }

    PlainLabel {
        objectName: "supportedNote"
        Layout.fillWidth: true
        visible: !card.launcher.phasesShown
        text: "Supported: US 1.53 (exact) · UK 1.1 · Russian EA release. Game data is copied from your own copy; nothing of the game is included."
        color: Theme.dim
        font.pixelSize: 12
        wrapMode: Text.WordWrap
    }
}
