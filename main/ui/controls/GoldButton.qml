import QtQuick
import Kelvane

// The window's one main action: dark label on gold, darker gold while held down.
ActionButton {
    id: control

    // The label's least width, so the main action keeps its size as its text changes.
    property real minimumLabelWidth: 0

    implicitWidth: Math.max(implicitContentWidth, minimumLabelWidth) + leftPadding + rightPadding
    implicitHeight: Theme.mainControlHeight
    leftPadding: 22
    rightPadding: 22
    topPadding: 0
    bottomPadding: 0
    font.pixelSize: Theme.headingSize
    font.weight: Font.DemiBold
    labelColour: Theme.goldLabel

    contentItem: Item {
        // As large as the label it holds, which keeps to the middle when minimumLabelWidth makes the
        // button wider. The label is reached as a child: an id would make the deferred contentItem
        // immediate.
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight

        Row {
            anchors.centerIn: parent
            spacing: 7

            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: control.symbol
                visible: control.symbol !== ""
                color: control.labelColour
                font.pixelSize: Theme.largeSymbolSize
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
        radius: Theme.largeRadius
        color: control.down ? Theme.goldDark : Theme.gold

        FocusMark {
            shown: control.visualFocus
            cornerRadius: Theme.largeRadius
        }
    }
}
