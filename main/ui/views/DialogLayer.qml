pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kelvane

// The panel the launcher asks a question with, an alert, the about panel or a release's notes, drawn over the window and
// modal over it: the rest of the window cannot be clicked or tabbed into while it is up. Escape is
// Cancel, Return presses the marked default button, and the control that had the keyboard before gets
// it back when the panel goes.
T.Popup {
    id: layer

    // Where the panels come from; without it the layer never opens.
    property WindowDialogs dialogs: null
    property dialogPanel panel
    readonly property bool confirming: panel.cancelButton !== ""
    readonly property bool cancelIsDefault: panel.cancelWhenChecked && checkbox.checked
    // A panel that asks for a line of text, such as a name.
    readonly property bool asksText: panel.fieldName !== ""
    // The control to give the keyboard back to.
    property Item opener: null

    function follow() {
        if (!dialogs)
            return;
        const next = dialogs.panel;
        if (!next.shown) {
            close();
            return;
        }
        if (!opened && parent)
            opener = openerOf(parent.Window.activeFocusItem);
        panel = next;
        checkbox.checked = false;
        field.clear();
        open();
        (asksText ? field : cancelIsDefault ? cancelButton : confirmButton).forceActiveFocus(Qt.TabFocusReason);
    }

    // A menu's entry goes with its menu, so the keyboard goes back to where the menu was opened from.
    function openerOf(item) {
        if (item && item instanceof T.MenuItem && item.menu && item.menu.parent)
            return item.menu.parent;
        return item;
    }

    function answer(confirmed) {
        if (!dialogs || !opened)
            return;
        if (asksText)
            dialogs.answerText(confirmed, field.text);
        else
            dialogs.answer(confirmed, checkbox.checked);
    }

    function pressDefault() {
        answer(!(confirming && cancelIsDefault));
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(480, parent ? parent.width - 2 * Theme.windowMargin : 480)
    modal: true
    focus: true
    closePolicy: T.Popup.NoAutoClose
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    padding: 20

    onClosed: {
        if (opener && opener.visible && opener.enabled)
            opener.forceActiveFocus(Qt.OtherFocusReason);
        opener = null;
    }
    Component.onCompleted: follow()

    Connections {
        target: layer.dialogs

        function onPanelChanged() {
            layer.follow();
        }
    }

    T.Overlay.modal: Rectangle {
        color: Theme.faded(Theme.bg, 0.6)
    }
    background: Rectangle {
        radius: Theme.cardRadius
        color: Theme.card
        border.color: Theme.faded(Theme.white, 0.14)
        border.width: 1
    }

    FocusScope {
        anchors.fill: parent
        implicitHeight: column.implicitHeight
        implicitWidth: column.implicitWidth
        Accessible.role: Accessible.Dialog
        Accessible.name: layer.panel.title
        Accessible.description: message.plainText

        Keys.onEscapePressed: layer.answer(false)
        Keys.onReturnPressed: layer.pressDefault()
        Keys.onEnterPressed: layer.pressDefault()

        ColumnLayout {
            id: column

            width: parent.width
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                spacing: 14

                Image {
                    objectName: "panelIcon"
                    visible: layer.panel.withIcon
                    source: visible ? "image://application/icon" : ""
                    sourceSize.width: 128
                    sourceSize.height: 128
                    Layout.preferredWidth: 56
                    Layout.preferredHeight: 56
                    Accessible.ignored: true
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    PlainLabel {
                        objectName: "panelTitle"
                        Layout.fillWidth: true
                        text: layer.panel.title
                        font.pixelSize: Theme.headingSize
                        font.weight: Font.DemiBold
                        wrapMode: Text.Wrap
                    }
                    PlainLabel {
                        objectName: "panelSubtitle"
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: layer.panel.subtitle
                        color: Theme.dim
                        wrapMode: Text.Wrap
                    }
                }
            }
            // On the Tab chain, so that a screen reader reads it.
            TextEdit {
                id: message

                objectName: "panelText"
                Layout.fillWidth: true
                visible: text !== "" && layer.panel.notes === ""
                // What a screen reader reads and a test compares: the text without the joiners drawn into it.
                readonly property string plainText: checkbox.checked ? layer.panel.checkedText : layer.panel.text

                text: checkbox.checked ? layer.panel.shownCheckedText : layer.panel.shownText
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                readOnly: true
                // Not selectable: a copied path would carry the joiners, which no shell takes.
                selectByMouse: false
                selectByKeyboard: false
                activeFocusOnTab: true
                color: Theme.text
                font.pixelSize: Theme.bodySize
                Accessible.role: Accessible.StaticText
                Accessible.name: plainText

                FocusMark {
                    shown: message.activeFocus
                    cornerRadius: Theme.markRadius
                }
            }
            // A release's notes: rich text in which nothing is fetched, its links going to the browser. It
            // scrolls, by the keyboard too once it has the focus; a screen reader reads the panel's text.
            Flickable {
                id: notes

                objectName: "panelNotes"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(notesText.implicitHeight, 320)
                visible: layer.panel.notes !== ""
                clip: true
                contentHeight: notesText.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                activeFocusOnTab: visible
                Accessible.role: Accessible.StaticText
                Accessible.name: layer.panel.text
                Keys.onUpPressed: scrollBy(-Theme.entryHeight)
                Keys.onDownPressed: scrollBy(Theme.entryHeight)
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown) {
                        scrollBy(event.key === Qt.Key_PageUp ? -height : height);
                        event.accepted = true;
                    }
                }

                function scrollBy(distance) {
                    contentY = Math.max(0, Math.min(contentHeight - height, contentY + distance));
                }

                T.ScrollBar.vertical: T.ScrollBar {
                    id: notesBar

                    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
                    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
                    padding: 2
                    visible: policy !== T.ScrollBar.AlwaysOff
                    minimumSize: width / height
                    policy: notes.contentHeight > notes.height ? T.ScrollBar.AlwaysOn : T.ScrollBar.AlwaysOff

                    // Shown only while the notes overflow, so always at full strength; shown as needed, it
                    // would come and go without fading.
                    contentItem: Rectangle {
                        implicitWidth: notesBar.interactive ? 6 : 2
                        implicitHeight: notesBar.interactive ? 6 : 2
                        radius: width / 2
                        color: notesBar.pressed ? Theme.stockScrollMarkPressed : Theme.stockScrollMark
                        opacity: notesBar.policy === T.ScrollBar.AlwaysOn || (notesBar.active && notesBar.size < 1) ? 0.75 : 0
                    }
                }

                Text {
                    id: notesText

                    width: notes.width - 14
                    // Rich text takes its links' colour from a style sheet, not from linkColor.
                    text: "<style>a { color: " + Theme.gold + "; }</style>" + layer.panel.notes
                    textFormat: Text.RichText
                    wrapMode: Text.Wrap
                    color: Theme.text
                    font.pixelSize: Theme.bodySize
                    Accessible.ignored: true
                    onLinkActivated: link => layer.dialogs.openLink(link)

                    HoverHandler {
                        cursorShape: notesText.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
                    }
                }
                FocusMark {
                    shown: notes.activeFocus
                    cornerRadius: Theme.markRadius
                }
            }
            T.TextField {
                id: field

                objectName: "panelField"
                Layout.fillWidth: true
                visible: layer.asksText
                implicitWidth: implicitBackgroundWidth + leftInset + rightInset || Math.max(contentWidth, placeholder.implicitWidth) + leftPadding + rightPadding
                implicitHeight: Theme.controlHeight
                leftPadding: 10
                rightPadding: 10
                topPadding: 0
                bottomPadding: 0
                verticalAlignment: TextInput.AlignVCenter
                font.pixelSize: Theme.bodySize
                color: Theme.text
                placeholderText: layer.panel.fieldName
                placeholderTextColor: Theme.dim
                selectionColor: Theme.faded(Theme.gold, 0.45)
                selectedTextColor: Theme.text
                selectByMouse: true
                Accessible.name: layer.panel.fieldName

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
            }
            GoldCheckBox {
                id: checkbox

                objectName: "panelCheckbox"
                Layout.fillWidth: true
                visible: layer.panel.checkbox !== ""
                text: layer.panel.checkbox
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 4
                spacing: Theme.spacing

                PanelButton {
                    objectName: "panelOther"
                    visible: layer.panel.otherButton !== ""
                    text: layer.panel.otherButton
                    onClicked: {
                        if (layer.dialogs && layer.opened)
                            layer.dialogs.answerOther();
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
                PanelButton {
                    id: cancelButton

                    objectName: "panelCancel"
                    visible: layer.confirming
                    text: layer.panel.cancelButton
                    marked: layer.cancelIsDefault
                    onClicked: layer.answer(false)
                }
                PanelButton {
                    id: confirmButton

                    objectName: "panelConfirm"
                    text: layer.panel.confirmButton
                    marked: !layer.cancelIsDefault
                    enabled: !layer.asksText || field.text !== ""
                    onClicked: layer.answer(true)
                }
            }
        }
    }

    // The panel's buttons: the default one gold with a dark label, the others quiet.
    component PanelButton: ActionButton {
        id: button

        property bool marked: false

        implicitWidth: Math.max(implicitContentWidth + leftPadding + rightPadding, 84)
        implicitHeight: Theme.controlHeight
        leftPadding: 16
        rightPadding: 16
        topPadding: 0
        bottomPadding: 0
        labelColour: marked ? Theme.goldLabel : Theme.text
        font.weight: marked ? Font.DemiBold : Font.Medium
        Accessible.description: marked ? qsTr("Default button") : ""

        contentItem: Item {
            implicitWidth: children[0].implicitWidth
            implicitHeight: children[0].implicitHeight

            Text {
                anchors.centerIn: parent
                text: button.text
                font: button.font
                color: button.labelColour
                textFormat: Text.PlainText
                Accessible.ignored: true
            }
        }
        background: Rectangle {
            radius: Theme.controlRadius
            color: button.marked ? (button.down ? Theme.goldDark : Theme.gold) : Theme.faded(Theme.white, button.down ? 0.14 : 0.07)
            border.color: button.marked ? Theme.gold : Theme.stroke
            border.width: 1

            FocusMark {
                shown: button.visualFocus
                cornerRadius: Theme.controlRadius
            }
        }
    }
}
