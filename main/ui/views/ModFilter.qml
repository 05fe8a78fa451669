import QtQuick
import QtQuick.Templates as T
import Kelvane

// The field above a long mod list that narrows it to the names holding what is typed. Escape empties it;
// an empty field leaves Escape to whatever else in the window answers it.
T.TextField {
    id: field

    // The player emptied the field with Escape.
    signal cleared

    implicitWidth: implicitBackgroundWidth + leftInset + rightInset || Math.max(contentWidth, placeholder.implicitWidth) + leftPadding + rightPadding
    implicitHeight: Theme.controlHeight
    leftPadding: 10 + filterSymbol.width + Theme.symbolSpacing
    rightPadding: 10
    topPadding: 0
    bottomPadding: 0
    verticalAlignment: TextInput.AlignVCenter
    font.pixelSize: Theme.bodySize
    color: Theme.text
    placeholderText: qsTr("Filter mods by name")
    placeholderTextColor: Theme.dim
    selectionColor: Theme.faded(Theme.gold, 0.45)
    selectedTextColor: Theme.text
    selectByMouse: true

    Accessible.name: placeholderText

    Keys.onEscapePressed: event => {
        if (text === "") {
            event.accepted = false;
            return;
        }
        clear();
        cleared();
    }

    background: Rectangle {
        radius: Theme.controlRadius
        color: Theme.faded(Theme.white, 0.05)
        border.color: field.activeFocus ? Theme.gold : Theme.stroke
        border.width: field.activeFocus ? 2 : 1
    }

    FieldPlaceholder {
        id: placeholder

        control: field
    }

    Symbol {
        id: filterSymbol

        anchors.left: field.left
        anchors.leftMargin: 10
        anchors.verticalCenter: field.verticalCenter
        name: "magnifyingglass"
        color: Theme.dim
        font.pixelSize: Theme.symbolSize
    }
}
