pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Kelvane

// The start-map picker of the bottom row: the normal start and the maps the switched-on mods add, as a
// combo box a screen reader reads as one.
T.ComboBox {
    id: picker

    required property Launcher launcher
    // The bottom row, which gives the focus back to the picker when its list closes.
    required property Footer footer

    objectName: "startMap"
    model: launcher.startMapChoices
    currentIndex: launcher.startMapChoice
    enabled: launcher.playAllowed
    focusPolicy: Qt.StrongFocus
    font.pixelSize: Theme.bodySize
    opacity: enabled ? 1 : Theme.disabledOpacity
    leftPadding: 10
    rightPadding: 26
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Theme.controlHeight
    onActivated: index => launcher.startMapChoice = index
    Accessible.name: qsTr("Start map")
    Accessible.description: displayText

    contentItem: Text {
        text: picker.displayText
        textFormat: Text.PlainText
        font: picker.font
        color: Theme.dim
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.ignored: true
    }
    indicator: Symbol {
        x: picker.width - width - 6
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron.down"
        color: Theme.dim
    }
    background: Rectangle {
        radius: Theme.controlRadius
        color: picker.down ? Theme.faded(Theme.white, 0.07) : "transparent"

        FocusMark {
            shown: picker.visualFocus
            cornerRadius: Theme.controlRadius
        }
    }
    // The entries again, unseen, as the box's own children: a screen reader finds the chosen one
    // among them by its selected state while the list is closed, as it does in a desktop combo box.
    Item {
        visible: false
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Start map")

        Repeater {
            model: picker.model

            Item {
                required property string modelData
                required property int index

                Accessible.role: Accessible.ListItem
                Accessible.name: modelData
                Accessible.selectable: true
                Accessible.selected: index === picker.currentIndex
            }
        }
    }

    // The highlighted entry has the keyboard focus, so a screen reader follows the arrows; the keys go
    // on to the box, which moves the highlight, chooses and closes.
    delegate: T.ItemDelegate {
        id: choice

        required property string modelData
        required property int index

        width: picker.popup.width - 10
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: Theme.entryHeight
        padding: 12
        leftPadding: 10
        rightPadding: 10
        text: modelData
        highlighted: picker.highlightedIndex === index
        focus: highlighted
        Keys.forwardTo: [picker]
        Accessible.role: Accessible.ListItem
        Accessible.name: modelData
        Accessible.selectable: true
        Accessible.selected: highlighted
        contentItem: Text {
            text: choice.text
            textFormat: Text.PlainText
            font.pixelSize: Theme.bodySize
            color: Theme.text
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        background: Rectangle {
            radius: Theme.entryRadius
            color: choice.highlighted ? Theme.faded(Theme.gold, 0.22) : "transparent"
        }
    }
    popup: T.Popup {
        // How the box had the focus, so that it has it back the same way once the list closes.
        property int openedBy: Qt.OtherFocusReason

        y: picker.height + 4
        width: Math.max(picker.width, 240)
        padding: 5
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
        implicitHeight: contentItem.implicitHeight + 10
        focus: true
        onAboutToShow: openedBy = picker.focusReason
        onClosed: picker.footer.takeBackFocus(picker, openedBy)
        contentItem: ListView {
            clip: true
            focus: true
            implicitHeight: contentHeight
            model: picker.popup.visible ? picker.delegateModel : null
            currentIndex: picker.highlightedIndex
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Start map")
        }
        background: MenuPanel {
        }
    }
}
