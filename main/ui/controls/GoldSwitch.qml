import QtQuick
import QtQuick.Templates as T
import Kelvane

// An on/off switch tinted gold. A click, Space and a screen reader's toggle action all end in toggled(),
// and only while the switch is enabled: Qt Quick's own switch flips checked for the toggle action
// without telling anyone.
T.Switch {
    id: control

    function flip() {
        if (!enabled)
            return;
        toggle();
        toggled();
    }

    // Whether its picture is drawn: a switch far out of sight keeps only the control.
    property bool drawn: true

    focusPolicy: Qt.StrongFocus
    padding: 0
    spacing: 0
    implicitWidth: 32
    implicitHeight: 18
    opacity: enabled ? 1 : Theme.disabledOpacity

    Accessible.name: text
    Accessible.onToggleAction: flip()
    Accessible.onPressAction: flip()
    Keys.onReturnPressed: flip()
    Keys.onEnterPressed: flip()

    indicator: Rectangle {
        visible: control.drawn
        implicitWidth: 32
        implicitHeight: 18
        radius: height / 2
        color: control.checked ? Theme.gold : Theme.trackWash
        border.color: control.checked ? Theme.gold : Theme.stroke
        border.width: 1

        Rectangle {
            x: control.checked ? parent.width - width - 2 : 2
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            radius: width / 2
            color: control.checked ? Theme.goldLabel : Theme.text
        }

        FocusMark {
            shown: control.visualFocus
            cornerRadius: 9
        }
    }
    contentItem: null
}
