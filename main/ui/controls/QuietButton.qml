import QtQuick
import QtQuick.Templates as T
import Kelvane

// Every button that is not the main action: a faint pill with a thin outline.
ActionButton {
    id: control

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Theme.controlHeight
    leftPadding: display === T.AbstractButton.IconOnly ? 8 : 12
    rightPadding: display === T.AbstractButton.IconOnly ? 8 : 12
    topPadding: 0
    bottomPadding: 0
    hoverBackdrop: false

    background: Rectangle {
        radius: Theme.controlRadius
        color: control.down ? Theme.pressedWash : control.hoverShown ? Theme.hoverWash : Theme.quietWash
        border.color: Theme.stroke
        border.width: 1

        FocusMark {
            shown: control.visualFocus
            cornerRadius: Theme.controlRadius
        }
    }
}
