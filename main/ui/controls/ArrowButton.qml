import QtQuick
import QtQuick.Templates as T
import Kelvane

// A borderless icon button of a mod row. One that cannot move the mod further is drawn faint; its
// colour says so, so it is not faded a second time for being disabled.
ActionButton {
    id: control

    property bool dimmed: false

    display: T.AbstractButton.IconOnly
    padding: 2
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    labelColour: dimmed ? Theme.faintSymbol : Theme.text
    opacity: dimmed || enabled ? 1 : Theme.disabledOpacity
    hoverRadius: Theme.markRadius

    // Only the symbol: a mod row has two of these, and a long list many rows.
    contentItem: Symbol {
        name: control.symbol
        color: control.labelColour
        font.pixelSize: control.font.pixelSize + 3
    }
    background: Item {
        FocusMark {
            shown: control.visualFocus
            cornerRadius: Theme.markRadius
        }
    }
}
