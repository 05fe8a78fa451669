import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Shapes

// The window's content: the header, the update bar, the body with the card for the current state, the
// banners and the footer. It shows the launcher's fields and forwards every action to it; the window
// takes its width and its height from here.
Rectangle {
    id: view

    required property var launcher
    // True while files are dragged over the window; the setup card lights up its drop zone.
    property bool dropping: false
    // The button Return presses when the keyboard is on no other button (Install or Play).
    readonly property Item defaultButton: footer.defaultButton
    readonly property bool hasNewer: launcher.newer !== undefined && launcher.newer !== null

    function pressDefault() {
        if (defaultButton)
            defaultButton.press()
    }

    width: 600
    implicitHeight: content.implicitHeight
    height: implicitHeight
    color: Theme.bg
    focus: true

    Accessible.role: Accessible.Pane
    Accessible.name: "Kelvane Launcher"

    Keys.onReturnPressed: pressDefault()
    Keys.onEnterPressed: pressDefault()

    // The first time the window is on screen it checks for an update and loads the mods.
    readonly property bool onScreen: Window.window !== null && Window.window.visible
    onOnScreenChanged: if (onScreen)
        launcher.shown()
    Component.onCompleted: if (onScreen)
        launcher.shown()

    ColumnLayout {
        id: content

        width: parent.width
        spacing: 0

        Item {
            id: header

            objectName: "header"
            Layout.fillWidth: true
            implicitHeight: headerText.implicitHeight + 26 + 18

            Shape {
                anchors.fill: parent
                ShapePath {
                    strokeColor: "transparent"
                    // From the top-leading corner to the bottom-trailing one, the colour bands running
                    // parallel to the other diagonal whatever the header's proportions.
                    fillGradient: LinearGradient {
                        readonly property real stretch: 2 * header.width * header.height
                            / (header.width * header.width + header.height * header.height)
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
                spacing: 6

                PlainLabel {
                    objectName: "title"
                    width: parent.width
                    text: launcher.gameTitle(launcher.edition)
                    color: Theme.white
                    elide: Text.ElideRight
                    font.family: "serif"
                    font.pixelSize: 24
                    font.bold: true
                    Accessible.role: Accessible.Heading
                }
                Row {
                    spacing: 8

                    PlainLabel {
                        objectName: "version"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Kelvane" + launcher.versionText()
                        color: Theme.faded(Theme.white, 0.7)
                    }
                    Rectangle {
                        objectName: "statusDot"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 7
                        height: 7
                        radius: 3.5
                        color: Theme.named(launcher.statusColour)
                    }
                    PlainLabel {
                        objectName: "status"
                        anchors.verticalCenter: parent.verticalCenter
                        text: launcher.statusText
                        color: Theme.faded(Theme.white, 0.85)
                        Accessible.role: Accessible.StatusBar
                    }
                }
            }
        }

        Rectangle {
            id: updateBar

            objectName: "updateBar"
            visible: view.hasNewer
            Layout.fillWidth: true
            implicitHeight: 44
            color: Theme.faded(Theme.gold, 0.08)

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                spacing: 10

                Symbol {
                    name: "arrow.down.circle.fill"
                    color: Theme.gold
                    font.pixelSize: 18
                }
                PlainLabel {
                    objectName: "updateOffer"
                    Layout.fillWidth: true
                    text: launcher.updateOffer
                    elide: Text.ElideRight
                    font.weight: Font.Medium
                }
                BusyIndicator {
                    objectName: "updateProgress"
                    visible: launcher.updating
                    running: visible
                    padding: 0
                    Accessible.name: "Updating"
                    // A gold arc turning on a faint ring; it runs only while an update is being installed.
                    contentItem: Shape {
                        implicitWidth: 18
                        implicitHeight: 18

                        RotationAnimator on rotation {
                            running: launcher.updating
                            from: 0
                            to: 360
                            duration: 900
                            loops: Animation.Infinite
                        }
                        ShapePath {
                            fillColor: "transparent"
                            strokeColor: Theme.faded(Theme.gold, 0.22)
                            strokeWidth: 2
                            PathAngleArc {
                                centerX: 9
                                centerY: 9
                                radiusX: 7
                                radiusY: 7
                                startAngle: 0
                                sweepAngle: 360
                            }
                        }
                        ShapePath {
                            fillColor: "transparent"
                            strokeColor: Theme.gold
                            strokeWidth: 2
                            capStyle: ShapePath.RoundCap
                            PathAngleArc {
                                centerX: 9
                                centerY: 9
                                radiusX: 7
                                radiusY: 7
                                startAngle: -90
                                sweepAngle: 100
                            }
                        }
                    }
                }
                LinkButton {
                    objectName: "whatsNew"
                    visible: !launcher.updating
                    text: "What's new"
                    labelColour: Theme.gold
                    font.pixelSize: 13
                    font.weight: Font.Normal
                    onClicked: launcher.openLink(launcher.newer.page)
                }
                QuietButton {
                    objectName: "update"
                    visible: !launcher.updating
                    text: "Update"
                    enabled: launcher.updateAllowed
                    help: launcher.updateHelp
                    onClicked: launcher.updateLauncher()
                }
            }
        }

        ColumnLayout {
            id: body

            objectName: "body"
            Layout.fillWidth: true
            Layout.margins: 20
            spacing: 12

            // The card for the current state comes first: the setup card while launcher.setup holds,
            // the installed game otherwise.
            SetupCard {
                objectName: "setupCard"
                Layout.fillWidth: true
                visible: view.launcher.setup
                launcher: view.launcher
                dropping: view.dropping
            }
            InstalledCard {
                objectName: "installedCard"
                Layout.fillWidth: true
                visible: !view.launcher.setup
                launcher: view.launcher
            }
            Loader {
                objectName: "warningBanner"
                Layout.fillWidth: true
                active: view.launcher.warning !== undefined && view.launcher.warning !== null
                visible: active
                sourceComponent: Banner {
                    icon: "exclamationmark.triangle.fill"
                    tint: Theme.amber
                    text: view.launcher.warning
                    link: view.launcher.report
                    onReportRequested: link => view.launcher.openLink(link)
                }
            }
            Loader {
                objectName: "errorBanner"
                Layout.fillWidth: true
                active: view.launcher.error !== undefined && view.launcher.error !== null
                visible: active
                sourceComponent: Banner {
                    icon: "xmark.octagon.fill"
                    tint: Theme.red
                    text: view.launcher.error
                }
            }
            Footer {
                id: footer

                objectName: "footer"
                Layout.fillWidth: true
                Layout.topMargin: 6
                launcher: view.launcher
            }
        }
    }

    DropArea {
        anchors.fill: parent
        keys: ["text/uri-list"]
        onEntered: drag => {
            drag.accepted = view.launcher.fileLocations(drag.urls).length > 0;
            view.dropping = drag.accepted;
        }
        onExited: view.dropping = false
        onDropped: drop => {
            view.dropping = false;
            const files = view.launcher.fileLocations(drop.urls);
            if (files.length === 0)
                return;
            drop.accept(Qt.CopyAction);
            for (const file of files)
                view.launcher.add([file]);
        }
    }
}
