import QtQuick
import QtQuick.Layouts
import Kelvane

// The window's content: the header, the update bar, the body with the card for the current state, the
// banners and the footer. It shows the launcher's fields and forwards every action to it; the window
// takes its width and its height from here.
Rectangle {
    id: view

    required property Launcher launcher
    // The panels drawn over the window; none where the launcher's questions are answered elsewhere.
    property WindowDialogs dialogs: null
    // True while files are dragged over the window; the setup card lights up its drop zone.
    property bool dropping: false
    // The button Return presses when the keyboard is on no other button (Install or Play).
    readonly property ActionButton defaultButton: footer.defaultButton

    function pressDefault() {
        if (defaultButton)
            defaultButton.press();
    }

    width: 600
    implicitHeight: content.implicitHeight
    height: implicitHeight
    color: Theme.bg
    focus: true

    Accessible.role: Accessible.Pane
    //: the application's name
    Accessible.name: qsTr("Kelvane Launcher")

    Keys.onReturnPressed: pressDefault()
    Keys.onEnterPressed: pressDefault()

    ColumnLayout {
        id: content

        width: parent.width
        spacing: 0

        Header {
            objectName: "header"
            Layout.fillWidth: true
            launcher: view.launcher
        }
        // Built only while a newer launcher is offered, as are the cards for the state the launcher is not
        // in: what is not shown is not made. Each is made from its file, so that a start does not even load
        // the types of what it does not show.
        Loader {
            objectName: "updateBar"
            Layout.fillWidth: true
            active: view.launcher.hasNewer
            visible: active
            Component.onCompleted: setSource("UpdateBar.qml", {
                    "launcher": view.launcher
                })
        }
        ColumnLayout {
            id: body

            objectName: "body"
            Layout.fillWidth: true
            Layout.margins: Theme.windowMargin
            spacing: Theme.cardSpacing

            // The card for the current state comes first: the setup card while launcher.setup holds,
            // the installed game otherwise.
            Loader {
                objectName: "setupCard"
                Layout.fillWidth: true
                active: view.launcher.setup
                visible: active
                Component.onCompleted: setSource("SetupCard.qml", {
                        "launcher": view.launcher,
                        "dropping": Qt.binding(() => view.dropping)
                    })
            }
            Loader {
                objectName: "installedCard"
                Layout.fillWidth: true
                active: !view.launcher.setup
                visible: active
                Component.onCompleted: setSource("InstalledCard.qml", {
                        "launcher": view.launcher
                    })
            }
            // Each message gets a banner of its own, closed. Banners are small and answer to this file, so
            // they are made from their type; Qt 6.4's Loader cannot create a component bound to this file,
            // so what they read of the view is not checked.
            // qmllint disable unqualified
            Loader {
                objectName: "warningBanner"
                Layout.fillWidth: true
                active: view.launcher.hasWarning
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
                active: view.launcher.hasError
                visible: active
                sourceComponent: Banner {
                    icon: "xmark.octagon.fill"
                    tint: Theme.red
                    text: view.launcher.error
                    actionText: view.launcher.lastGoodOffered ? view.launcher.lastGoodText : ""
                    actionEnabled: view.launcher.modSetsAllowed
                    onActionRequested: view.launcher.useLastGoodMods()
                }
            }
            // What came of the player's own action, a confirmation or a folder that could not be opened:
            // news rather than alarm, so it takes the quiet tint.
            Loader {
                objectName: "reportBanner"
                Layout.fillWidth: true
                active: view.launcher.hasReportText
                visible: active
                sourceComponent: Banner {
                    icon: "info.circle"
                    tint: Theme.dim
                    text: view.launcher.reportText
                }
            }
            // qmllint enable unqualified
            Footer {
                id: footer

                objectName: "footer"
                Layout.fillWidth: true
                Layout.topMargin: 6
                launcher: view.launcher
            }
        }
    }

    // The panels' layer is made the first time the launcher asks a question, then kept: most starts ask
    // none.
    Loader {
        id: panels

        active: false
        Component.onCompleted: {
            setSource("DialogLayer.qml", {
                    "objectName": "dialogLayer",
                    "dialogs": view.dialogs
                });
            active = view.dialogs !== null && view.dialogs.panel.shown;
        }

        Connections {
            target: view.dialogs

            function onPanelChanged() {
                panels.active = true;
            }
        }
    }

    DropArea {
        // Beneath the content, so a drop area there (the Mods card's) takes its own drops first.
        z: -1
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
