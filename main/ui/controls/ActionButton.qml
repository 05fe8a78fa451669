import QtQuick
import QtQuick.Templates as T
import Kelvane

// What every button of the window shares: its visible text (or, icon-only, what it does) as its
// accessible name, its help as tooltip and description, and one way to be pressed. A click, Space,
// Return and a screen reader's press action all end in clicked(), and only while the button is enabled:
// Qt Quick's own button ignores Return and the press action.
T.Button {
    id: control

    // Hover help, also spoken as the button's description; empty for none.
    property string help: ""
    // The system symbol shown before the text, or alone with display set to icon-only.
    property string symbol: ""
    property color labelColour: Theme.text
    readonly property bool hovering: hover.hovered
    // Every button answers the pointer. One drawn without a fill of its own gets a faint one under the
    // pointer, with these corners; a look with a fill brightens that instead and turns this off.
    property bool hoverBackdrop: true
    property real hoverRadius: Theme.smallRadius
    // Qt Quick reports a disabled button as hovered too, which must not look pressable.
    readonly property bool hoverShown: enabled && hovered
    property bool tipMade: false

    function press() {
        if (enabled)
            clicked();
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    padding: 6
    horizontalPadding: padding + 2
    spacing: 6
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    font.pixelSize: Theme.bodySize
    font.weight: Font.Medium
    opacity: enabled ? 1 : Theme.disabledOpacity

    Accessible.name: text
    Accessible.description: help
    Accessible.onPressAction: press()
    Keys.onReturnPressed: press()
    Keys.onEnterPressed: press()

    contentItem: Row {
        spacing: Theme.symbolSpacing

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: control.symbol
            visible: control.symbol !== ""
            color: control.labelColour
            font.pixelSize: control.font.pixelSize + 3
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            // An icon-only button's text is only its name: not laid out, since a mod row's arrows are many.
            text: control.display !== T.AbstractButton.IconOnly ? control.text : ""
            visible: text !== ""
            font: control.font
            color: control.labelColour
            textFormat: Text.PlainText
            Accessible.ignored: true
        }
    }

    Rectangle {
        z: -1
        anchors.fill: parent
        radius: control.hoverRadius
        color: control.down ? Theme.hoverWash : Theme.quietWash
        visible: control.hoverBackdrop && (control.hoverShown || control.down)
    }

    // The help shows on a disabled button too, where it says why the button is disabled, so the pointer
    // is followed by a hover handler rather than by the button's own hover state.
    HoverHandler {
        id: hover
    }

    // A tooltip is a popup of its own, so it is made, from its file, the first time the pointer rests on a
    // button with help rather than with every button.
    onHoveringChanged: if (hovering && help !== "" && !tipMade) {
        tipMade = true;
        Qt.createComponent("HelpTip.qml").createObject(control, {
                "parent": control,
                "text": Qt.binding(() => control.help),
                "visible": Qt.binding(() => control.help !== "" && control.hovering)
            });
    }
}
