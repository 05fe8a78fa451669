pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kelvane

// The setup card: the drop zone with the chosen inputs and their buttons, then the setup's phases with
// the bar, or the note on supported editions.
ColumnLayout {
    id: card

    required property Launcher launcher
    // True while files are dragged over the window.
    property bool dropping: false

    spacing: Theme.cardSpacing

    Item {
        id: zone

        objectName: "dropZone"
        Layout.fillWidth: true
        implicitHeight: Math.max(150, zoneContent.implicitHeight) + 2 * Theme.cardPadding

        Rectangle {
            anchors.fill: parent
            radius: Theme.zoneRadius
            color: card.dropping ? Theme.faded(Theme.gold, 0.08) : Theme.card
        }
        DashedOutline {
            objectName: "dropZoneBorder"
            colour: card.dropping ? Theme.gold : Theme.faded(Theme.gold, 0.35)
            cornerRadius: Theme.zoneRadius
        }

        ColumnLayout {
            id: zoneContent

            x: Theme.cardPadding
            width: zone.width - 2 * Theme.cardPadding
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.itemSpacing

            Symbol {
                Layout.alignment: Qt.AlignHCenter
                visible: card.launcher.inputs.length === 0
                name: "tray.and.arrow.down"
                color: Theme.gold
                font.pixelSize: Theme.promptSymbolSize
            }
            PlainLabel {
                objectName: "dropPrompt"
                Layout.alignment: Qt.AlignHCenter
                visible: card.launcher.inputs.length === 0
                text: qsTr("Drop your copy of the game here")
                font.pixelSize: Theme.headingSize
                font.weight: Font.DemiBold
            }
            PlainLabel {
                objectName: "dropKinds"
                Layout.fillWidth: true
                visible: card.launcher.inputs.length === 0
                text: qsTr("Installed game folder, CD, disc image (.iso, .bin/.cue, .mdf), installer or .zip")
                color: Theme.dim
                font.pixelSize: Theme.noteSize
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
            }
            Repeater {
                model: card.launcher.inputNames

                delegate: Row {
                    id: input

                    required property string modelData
                    required property int index

                    objectName: "input" + index
                    Layout.alignment: Qt.AlignHCenter
                    spacing: Theme.symbolSpacing

                    Symbol {
                        id: fileSymbol
                        anchors.verticalCenter: parent.verticalCenter
                        name: "doc.fill"
                        font.pixelSize: Theme.headingSize
                    }
                    PlainLabel {
                        objectName: "inputName"
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.launcher.shortenedName(input.modelData, font, zoneContent.width - fileSymbol.width - Theme.symbolSpacing)
                        // The whole name for a screen reader, however short the line.
                        Accessible.name: input.modelData
                    }
                }
            }
            Row {
                Layout.alignment: Qt.AlignHCenter
                spacing: Theme.spacing

                QuietButton {
                    objectName: "choose"
                    text: card.launcher.chooseLabel
                    enabled: !card.launcher.running
                    onClicked: card.launcher.choose()
                }
                QuietButton {
                    objectName: "clear"
                    visible: card.launcher.inputs.length > 0
                    //: empties the list of chosen files
                    text: qsTr("Clear")
                    enabled: !card.launcher.running
                    onClicked: card.launcher.clearInputs()
                }
            }
        }
    }

    // Made when a setup is first followed, then kept for the next one.
    Loader {
        id: phasesPlace

        objectName: "phases"
        Layout.fillWidth: true
        visible: card.launcher.phasesShown
        onVisibleChanged: build()
        Component.onCompleted: build()

        function build() {
            if (visible && !item)
                setSource("SetupPhases.qml", {
                        "launcher": card.launcher
                    });
        }
    }

    PlainLabel {
        objectName: "supportedNote"
        Layout.fillWidth: true
        visible: !card.launcher.phasesShown
        //: edition names such as US 1.53 stay as they are
        text: qsTr("Supported: US 1.53 (exact) · UK 1.1 · Russian EA release. Game data is copied from your own copy; nothing of the game is included.")
        color: Theme.dim
        font.pixelSize: Theme.noteSize
        wrapMode: Text.WordWrap
    }
}
