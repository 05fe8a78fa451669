import QtQuick
import QtQuick.Templates as T
import Kelvane

// Hover help in the window's colours, centred above what it explains and kept 6 from the window's edges.
T.ToolTip {
    id: tip

    x: parent ? (parent.width - implicitWidth) / 2 : 0
    y: -implicitHeight - 3
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    margins: 6
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent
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
