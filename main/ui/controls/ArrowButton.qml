import QtQuick
import QtQuick.Templates as T
import Kelvane

// A borderless icon button of a mod row: its symbol, a faint fill under the pointer and the focus mark.
// One that cannot move the mod further is drawn faint; its colour says so, so it is not faded a second
// time for being disabled. Built on the template rather than on ActionButton, which it would take only a
// name and a press from: a long list has two of these for every switched-on mod, and none has help.
T.Button {
    id: control

    property bool dimmed: false
    // The system symbol shown.
    property string symbol: ""

    function press() {
        if (enabled)
            clicked();
    }

    display: T.AbstractButton.IconOnly
    padding: 2
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    font.pixelSize: Theme.bodySize
    opacity: dimmed || enabled ? 1 : Theme.disabledOpacity

    Accessible.name: text
    Accessible.onPressAction: press()
    Keys.onReturnPressed: press()
    Keys.onEnterPressed: press()

    contentItem: Symbol {
        name: control.symbol
        color: control.dimmed ? Theme.faintSymbol : Theme.text
        font.pixelSize: control.font.pixelSize + 3
    }
    // Qt Quick reports a disabled button as hovered too, which must not look pressable.
    background: Rectangle {
        radius: Theme.markRadius
        color: control.down ? Theme.hoverWash : control.enabled && control.hovered ? Theme.quietWash : "transparent"

        FocusMark {
            shown: control.visualFocus
            cornerRadius: Theme.markRadius
        }
    }
}
