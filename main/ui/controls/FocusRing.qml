import QtQuick
import Kelvane

// The gold ring a FocusMark shows, drawn just outside the item it surrounds.
Rectangle {
    anchors.fill: parent
    anchors.margins: -3
    color: "transparent"
    border.color: Theme.gold
    border.width: 2
}
