import QtQuick
import QtQuick.Templates as T
import Kelvane

// A checkbox in the window's look: a small rounded box, gold with a dark tick when on, its text beside it
// wrapping under itself. A click, Space and a screen reader's toggle or press action all end in toggled(),
// and only while the box is enabled: Qt Quick's own box flips checked for those actions without telling
// anyone.
T.CheckBox {
    id: control

    function flip() {
        if (!enabled)
            return;
        toggle();
        toggled();
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding, implicitIndicatorHeight + topPadding + bottomPadding)
    focusPolicy: Qt.StrongFocus
    padding: 0
    spacing: Theme.spacing
    font.pixelSize: Theme.bodySize
    opacity: enabled ? 1 : Theme.disabledOpacity

    Accessible.name: text
    Accessible.onToggleAction: flip()
    Accessible.onPressAction: flip()

    indicator: Rectangle {
        x: control.leftPadding
        y: control.topPadding + Math.round((lineMetrics.height - height) / 2)
        implicitWidth: 16
        implicitHeight: 16
        radius: Theme.markRadius
        color: control.checked ? Theme.gold : control.down ? Theme.pressedWash : Theme.quietWash
        border.color: control.checked ? Theme.gold : Theme.outlineWash
        border.width: 1

        Symbol {
            anchors.centerIn: parent
            name: "checkmark"
            visible: control.checked
            color: Theme.goldLabel
            font.pixelSize: 14
            font.weight: Font.Bold
        }
        FocusMark {
            shown: control.visualFocus
            cornerRadius: Theme.markRadius
        }
    }
    // One line's height, so the box lines up with the first line of a text that wraps.
    FontMetrics {
        id: lineMetrics
        font: control.font
    }

    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: Theme.text
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignTop
        Accessible.ignored: true
    }
}
