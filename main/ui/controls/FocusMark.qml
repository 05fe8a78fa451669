import QtQuick
import Kelvane

// The gold ring around the control the keyboard is on; drawn just outside the control's shape.
Rectangle {
    property bool shown: false
    property real cornerRadius: Theme.controlRadius

    anchors.fill: parent
    anchors.margins: -3
    radius: cornerRadius + 3
    color: "transparent"
    border.color: Theme.gold
    border.width: 2
    visible: shown
}
