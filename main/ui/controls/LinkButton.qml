import QtQuick
import Kelvane

// A borderless text button in an accent colour, for links and small toggles inside a strip.
ActionButton {
    id: control

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    padding: 2
    font.pixelSize: Theme.noteSize
    // The underline is a link's answer to the pointer.
    hoverBackdrop: false

    contentItem: Text {
        text: control.text
        font.pixelSize: control.font.pixelSize
        font.weight: control.font.weight
        font.underline: control.hoverShown
        color: control.labelColour
        opacity: control.down ? Theme.pressedOpacity : 1
        textFormat: Text.PlainText
        Accessible.ignored: true
    }

    background: Item {
        FocusMark {
            shown: control.visualFocus
            cornerRadius: Theme.markRadius
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
