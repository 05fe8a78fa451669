import QtQuick
import Kelvane

// The window's one main action: dark label on gold, lighter gold under the pointer, darker while held
// down. Disabled, only the gold fades: faded as a whole, the dark label would sink into the dimmed gold
// (1.5:1), and "Playing…" is the footer's one sign that the game runs, so the label turns a muted light
// instead (4.2:1 on the faded gold).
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
    opacity: 1
    hoverBackdrop: false
    labelColour: enabled ? Theme.goldLabel : Theme.disabledGoldLabel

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

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: Theme.largeRadius
            color: control.down ? Theme.goldDark : control.hoverShown ? Theme.goldLight : Theme.gold
            opacity: control.enabled ? 1 : Theme.disabledOpacity
        }

        FocusMark {
            shown: control.visualFocus
            cornerRadius: Theme.largeRadius
        }
    }
}
