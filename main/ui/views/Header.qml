import QtQuick
import QtQuick.Shapes
import Kelvane

// The window's top: the game's title over the launcher's version and the status, on a diagonal gradient.
Item {
    id: header

    required property Launcher launcher

    implicitHeight: headerText.implicitHeight + 26 + 18

    Shape {
        anchors.fill: parent

        ShapePath {
            strokeColor: "transparent"
            // From the top-leading corner to the bottom-trailing one, the colour bands running
            // parallel to the other diagonal whatever the header's proportions.
            fillGradient: LinearGradient {
                readonly property real stretch: 2 * header.width * header.height / (header.width * header.width + header.height * header.height)

                x1: 0
                y1: 0
                x2: stretch * header.height
                y2: stretch * header.width

                GradientStop {
                    position: 0
                    color: Theme.headerStart
                }
                GradientStop {
                    position: 1
                    color: Theme.headerEnd
                }
            }

            PathLine {
                x: header.width
                y: 0
            }
            PathLine {
                x: header.width
                y: header.height
            }
            PathLine {
                x: 0
                y: header.height
            }
            PathLine {
                x: 0
                y: 0
            }
        }
    }

    Column {
        id: headerText

        x: 22
        y: 26
        width: parent.width - 44
        spacing: Theme.symbolSpacing

        PlainLabel {
            objectName: "title"
            width: parent.width
            text: header.launcher.gameTitle(header.launcher.edition)
            color: Theme.white
            elide: Text.ElideRight
            font.family: "serif"
            font.pixelSize: Theme.titleSize
            font.bold: true
            Accessible.role: Accessible.Heading
        }
        Row {
            spacing: Theme.spacing

            PlainLabel {
                objectName: "version"
                anchors.verticalCenter: parent.verticalCenter
                text: header.launcher.headerTitle()
                color: Theme.faded(Theme.white, 0.7)
            }
            Rectangle {
                objectName: "statusDot"
                anchors.verticalCenter: parent.verticalCenter
                width: 7
                height: 7
                radius: width / 2
                color: Theme.toned(header.launcher.statusTone)
            }
            PlainLabel {
                objectName: "status"
                anchors.verticalCenter: parent.verticalCenter
                text: header.launcher.statusText
                color: Theme.faded(Theme.white, 0.85)
                Accessible.role: Accessible.StatusBar
            }
        }
    }
}
