import QtQuick
import QtQuick.Controls.Basic
import Kelvane

// Hover help in the window's colours.
ToolTip {
    id: tip

    delay: 500
    padding: 8
    font.pixelSize: Theme.noteSize
    contentItem: Text {
        text: tip.text
        font: tip.font
        color: Theme.text
        textFormat: Text.PlainText
    }
    background: Rectangle {
        color: Qt.lighter(Theme.card, 1.35)
        radius: Theme.smallRadius
        border.color: Theme.stroke
        border.width: 1
    }
}
