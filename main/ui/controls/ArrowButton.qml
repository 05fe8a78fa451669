import QtQuick
import QtQuick.Templates as T
import Kelvane

// A borderless icon button of a mod row: its symbol, a faint fill under the pointer and the focus mark.
// Built on the template rather than on ActionButton, which it would take only a name and a press from: a
// long list has two of these for every switched-on mod, and none has help.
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

    Accessible.name: text
    Accessible.onPressAction: press()
    Keys.onReturnPressed: press()
    Keys.onEnterPressed: press()

    contentItem: ArrowGlyph {
        name: control.symbol
        dimmed: control.dimmed
        usable: control.enabled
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
