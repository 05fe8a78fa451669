import QtQuick
import QtQuick.Layouts
import Kelvane

// One message in a tinted strip: one line until "More" shows it whole, and a "Report" link when the
// message has a page for reporting it. The text can be selected and copied, never edited.
Rectangle {
    id: banner

    property string icon
    property color tint: Theme.amber
    property string text
    // A web page offered through "Report"; undefined or null for none.
    property var link
    property bool open: false
    readonly property bool hasLink: link !== undefined && link !== null && link.toString() !== ""

    // A way out the message offers, as a link after it; empty for none.
    property string actionText
    property bool actionEnabled: true

    signal reportRequested(url link)
    signal actionRequested

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 18
    radius: Theme.largeRadius
    color: Theme.faded(tint, 0.12)
    border.color: Theme.faded(tint, 0.35)
    border.width: 1

    // An alert, so a screen reader speaks it as it appears; named by the whole message, however it is cut.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    TextMetrics {
        id: oneLine
        font: message.font
        text: banner.text
        elide: Text.ElideRight
        elideWidth: message.width
    }

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 9
        anchors.bottomMargin: 9
        spacing: Theme.spacing

        Symbol {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: Math.round((message.lineHeight - implicitHeight) / 2)
            name: banner.icon
            color: banner.tint
        }
        TextEdit {
            id: message

            // One line's height, so the icon and the buttons line up with the first line.
            readonly property real lineHeight: oneLine.height

            // The strip's width decides the message's, never the other way round: the message is cut to it.
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            Layout.minimumWidth: 40
            Layout.alignment: Qt.AlignTop
            Layout.rightMargin: 4
            text: banner.open ? banner.text : oneLine.elidedText
            textFormat: TextEdit.PlainText
            wrapMode: banner.open ? TextEdit.Wrap : TextEdit.NoWrap
            readOnly: true
            selectByMouse: true
            persistentSelection: false
            activeFocusOnPress: true
            color: Theme.text
            selectionColor: Theme.faded(Theme.gold, 0.45)
            selectedTextColor: Theme.text
            font.pixelSize: Theme.bodySize
            Accessible.role: Accessible.StaticText
            Accessible.name: banner.text
        }
        LinkButton {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: Math.round((message.lineHeight - implicitHeight) / 2)
            text: banner.open ? /*: shows the message on one line again */ qsTr("Less") : /*: shows the whole message */ qsTr("More")
            labelColour: banner.tint
            font.weight: Font.Medium
            // The menu is "More" too; said in full, the two are told apart.
            Accessible.name: banner.open ? qsTr("Show less") : qsTr("Show the whole message")
            onClicked: banner.open = !banner.open
        }
        LinkButton {
            objectName: "bannerAction"
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: Math.round((message.lineHeight - implicitHeight) / 2)
            visible: banner.actionText !== ""
            enabled: banner.actionEnabled
            text: banner.actionText
            labelColour: banner.tint
            font.weight: Font.Medium
            onClicked: banner.actionRequested()
        }
        LinkButton {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: Math.round((message.lineHeight - implicitHeight) / 2)
            visible: banner.hasLink
            //: opens the page where the problem is reported
            text: qsTr("Report")
            labelColour: banner.tint
            font.weight: Font.Medium
            onClicked: banner.reportRequested(banner.link)
        }
    }
}
