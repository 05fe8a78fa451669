import QtQuick
import QtQuick.Layouts
import Kelvane

// The strip under the header that offers a newer launcher: its notes, skipping it, then the update with
// its download's progress and a way to cancel it.
Rectangle {
    id: bar

    required property Launcher launcher
    readonly property updateDownload download: launcher.updateDownload

    // One line high, more when the offer needs them (a longer sentence or a language's longer words beside
    // the buttons).
    implicitHeight: Math.max(44, offer.implicitHeight + 16)
    color: Theme.faded(Theme.gold, 0.08)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.windowMargin
        anchors.rightMargin: Theme.windowMargin
        spacing: Theme.itemSpacing

        Symbol {
            name: "arrow.down.circle.fill"
            color: Theme.gold
            font.pixelSize: Theme.largeSymbolSize
        }
        PlainLabel {
            id: offer

            objectName: "updateOffer"
            Layout.fillWidth: true
            text: bar.launcher.updateOffer
            wrapMode: Text.Wrap
            font.weight: Font.Medium
        }
        PlainLabel {
            objectName: "downloadText"
            visible: bar.download.determinate
            text: bar.download.text
            color: Theme.dim
            font.pixelSize: Theme.captionSize
        }
        GoldProgressBar {
            objectName: "downloadProgress"
            visible: bar.download.determinate
            implicitWidth: 110
            trackColour: Theme.faded(Theme.gold, 0.2)
            value: bar.download.fraction
            Accessible.name: qsTr("Downloading")
            Accessible.description: bar.download.text
        }
        Spinner {
            objectName: "updateProgress"
            visible: bar.launcher.updating && !bar.download.determinate
            running: bar.launcher.updating
            Accessible.name: qsTr("Updating")
        }
        LinkButton {
            objectName: "whatsNew"
            visible: !bar.launcher.updating
            text: qsTr("What's New")
            labelColour: Theme.gold
            font.pixelSize: Theme.bodySize
            font.weight: Font.Normal
            onClicked: bar.launcher.whatsNew()
        }
        QuietButton {
            objectName: "skipVersion"
            visible: !bar.launcher.updating
            text: qsTr("Skip This Version")
            onClicked: bar.launcher.skipUpdate()
        }
        QuietButton {
            objectName: "cancelUpdate"
            visible: bar.download.cancellable
            text: qsTr("Cancel")
            onClicked: bar.launcher.cancelUpdate()
        }
        QuietButton {
            objectName: "update"
            // A bundle this launcher cannot replace is updated where it was installed from, as the line says.
            visible: !bar.launcher.updating && bar.launcher.updateReplaceable
            //: installs the offered release of the launcher
            text: qsTr("Update")
            enabled: bar.launcher.updateAllowed
            help: bar.launcher.updateHelp
            onClicked: bar.launcher.updateLauncher()
        }
    }
}
