import QtQuick
import QtQuick.Controls.Basic

// The window's one main action: dark label on gold, darker gold while held down.
ActionButton {
    id: control

    // The label's least width, so the main action keeps its size as its text changes.
    property real minimumLabelWidth: 0

    implicitWidth: Math.max(implicitContentWidth, minimumLabelWidth) + leftPadding + rightPadding
    implicitHeight: 40
    leftPadding: 22
    rightPadding: 22
    topPadding: 0
    bottomPadding: 0
    font.pixelSize: 15
    font.weight: Font.DemiBold
    labelColour: Theme.goldLabel

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight

        Row {
            id: label
            anchors.centerIn: parent
            spacing: 7

            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: control.symbol
                visible: control.symbol !== ""
                color: control.labelColour
                font.pixelSize: 18
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                font: control.font
                color: control.labelColour
                textFormat: Text.PlainText
                Accessible.ignored: true
            }
        }
    }

    background: Rectangle {
        radius: 10
        color: control.down ? Theme.goldDark : Theme.gold

        FocusMark {
            shown: control.visualFocus
            cornerRadius: 10
        }
    }
}
