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
        color: Theme.tipFill
        radius: Theme.smallRadius
        border.color: Theme.stroke
        border.width: 1
    }
}
