import QtQuick
import QtQuick.Layouts
import Kelvane

// A titled panel; what it holds is given as its children, stacked at the leading edge.
Rectangle {
    id: card

    // The caption, drawn in capitals; empty for a card without one.
    property string title: ""
    default property alias content: stack.data

    implicitWidth: stack.implicitWidth + 2 * Theme.cardPadding
    implicitHeight: stack.implicitHeight + 2 * Theme.cardPadding
    radius: Theme.cardRadius
    color: Theme.card
    border.color: Theme.stroke
    border.width: 1

    Accessible.role: Accessible.Grouping
    Accessible.name: title

    ColumnLayout {
        id: stack

        anchors.fill: parent
        anchors.margins: Theme.cardPadding
        spacing: Theme.itemSpacing

        PlainLabel {
            visible: card.title !== ""
            text: card.title.toUpperCase()
            color: Theme.dim
            font.pixelSize: Theme.captionSize
            font.weight: Font.DemiBold
            font.letterSpacing: 0.8
        }
    }
}
