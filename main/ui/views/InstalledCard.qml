pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kelvane

// The installed game: its edition and folders, then the mods with their switches, order and notice.
ColumnLayout {
    id: installed

    required property Launcher launcher
    readonly property ModListModel modList: launcher.modList
    // The tallest the window may be, which the mod list grows to before it scrolls.
    property real availableHeight: Screen.desktopAvailableHeight

    spacing: Theme.cardSpacing

    // A control of the notice goes when the notice is rebuilt; the keyboard goes on to the card's buttons
    // after it, as it would from a control that hid.
    function keepFocusPastNotice(reason: int) {
        focusPastNotice.reason = reason;
        focusPastNotice.restart();
    }

    Timer {
        id: focusPastNotice

        property int reason: Qt.OtherFocusReason

        interval: 0
        onTriggered: {
            const now = installed.Window.activeFocusItem;
            // Left on the window, or on the place the card is shown in, which keeps the focus of what it holds.
            if (now === null || now === installed.Window.contentItem || now === installed.parent)
                openModsButton.forceActiveFocus(reason);
        }
    }

    Card {
        objectName: "gameCard"
        Layout.fillWidth: true
        //: card title
        title: qsTr("Game")

        EditionChip {
            objectName: "editionChip"
            visible: installed.launcher.hasEdition
            label: installed.launcher.editionChip
        }
        PlainLabel {
            objectName: "installedLabel"
            visible: !installed.launcher.hasEdition
            //: the game is installed
            text: qsTr("Installed")
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing

            QuietButton {
                objectName: "savedGames"
                text: qsTr("Saved Games")
                symbol: "folder"
                onClicked: installed.launcher.open(installed.launcher.savesURL)
            }
            QuietButton {
                objectName: "logs"
                text: qsTr("Logs")
                symbol: "doc.text"
                onClicked: installed.launcher.open(installed.launcher.logsURL)
            }
            Item {
                Layout.fillWidth: true
            }
            PlainLabel {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignRight
                wrapMode: Text.Wrap
                text: qsTr("Drop other game files here to reinstall")
                color: Theme.dim
                font.pixelSize: Theme.captionSize
            }
        }
    }

    Card {
        id: modsCard

        objectName: "modsCard"
        Layout.fillWidth: true
        //: card title
        title: qsTr("Mods")
        border.color: modsDrop.containsDrag ? Theme.gold : Theme.stroke

        // A mod's archive dropped here is added as a mod; anything else passes to the window beneath.
        DropArea {
            id: modsDrop

            objectName: "modsDrop"
            parent: modsCard
            anchors.fill: parent
            keys: ["text/uri-list"]
            onEntered: drag => drag.accepted = installed.launcher.modArchives(drag.urls).length > 0
            onDropped: drop => {
                const archives = installed.launcher.modArchives(drop.urls);
                if (archives.length === 0)
                    return;
                drop.accept(Qt.CopyAction);
                for (const archive of archives)
                    installed.launcher.addMod(archive);
            }
        }

        PlainLabel {
            objectName: "noMods"
            Layout.fillWidth: true
            visible: modList.count === 0
            // Bound to its last word, so the sentence never ends on a line of its own.
            text: qsTr("No mods yet. Put a mod's folder into the Mods folder; it shows up here to switch on and off.").replace(/ (\S+)$/, "\u00a0$1")
            color: Theme.dim
            font.pixelSize: Theme.noteSize
            wrapMode: Text.Wrap
            Accessible.name: qsTr("No mods yet. Put a mod's folder into the Mods folder; it shows up here to switch on and off.")
        }
        ModList {
            id: modList

            Layout.fillWidth: true
            visible: count > 0
            mods: installed.modList
            availableHeight: installed.availableHeight
        }
        RowLayout {
            objectName: "modsNotice"
            Layout.fillWidth: true
            visible: installed.launcher.modsNotice.length > 0
            spacing: Theme.symbolSpacing

            Symbol {
                Layout.alignment: Qt.AlignTop
                name: "info.circle"
                color: Theme.amber
                font.pixelSize: Theme.headingSize
            }
            ColumnLayout {
                objectName: "modsNoticeLines"
                Layout.fillWidth: true
                spacing: 4

                Repeater {
                    model: installed.launcher.noticeRows

                    RowLayout {
                        id: noticeLine

                        required property noticeRow modelData
                        required property int index

                        objectName: "noticeLine " + index
                        Layout.fillWidth: true
                        spacing: Theme.spacing

                        PlainLabel {
                            objectName: "noticeText"
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignVCenter
                            text: noticeLine.modelData.text
                            color: Theme.dim
                            font.pixelSize: Theme.noteSize
                            wrapMode: Text.WordWrap
                        }
                        QuietButton {
                            objectName: "fix"
                            visible: noticeLine.modelData.hasFix
                            implicitHeight: 24
                            leftPadding: 10
                            rightPadding: 10
                            font.pixelSize: Theme.noteSize
                            text: qsTr("Fix")
                            help: noticeLine.modelData.help
                            enabled: installed.launcher.modToolsAllowed
                            onClicked: installed.launcher.fixMod(noticeLine.modelData.fix)
                        }
                        SlotModsControl {
                            objectName: "slotMods"
                            launcher: installed.launcher
                            line: noticeLine.index
                            onUsing: reason => installed.keepFocusPastNotice(reason)
                        }
                    }
                }
            }
        }
        // The buttons go on to a second line where a language's longer words need it.
        Flow {
            id: modButtons

            Layout.fillWidth: true
            spacing: 5

            QuietButton {
                id: openModsButton

                objectName: "openMods"
                text: qsTr("Open Mods Folder")
                symbol: "folder.badge.plus"
                onClicked: installed.launcher.open(installed.launcher.modsURL)
            }
            QuietButton {
                objectName: "addMod"
                text: qsTr("Add Mod\u2026")
                help: installed.launcher.addModHelp
                symbol: "plus"
                enabled: installed.launcher.modToolsAllowed
                onClicked: installed.launcher.chooseMod()
            }
            QuietButton {
                objectName: "refresh"
                //: reads the Mods folder again
                text: qsTr("Refresh")
                help: text
                symbol: "arrow.clockwise"
                display: T.AbstractButton.IconOnly
                onClicked: installed.launcher.loadModsAside()
            }
            ModSetsButton {
                id: modSetsButton

                objectName: "modSets"
                launcher: installed.launcher
            }
            // The hint takes what room the buttons leave, right-aligned, on two lines where one is too short,
            // and a line of its own where that room is too narrow for a word.
            PlainLabel {
                objectName: "orderHint"
                readonly property real room: modButtons.width - modSetsButton.x - modSetsButton.width - modButtons.spacing
                width: room >= 90 ? room : modButtons.width
                height: Math.max(implicitHeight, modSetsButton.height)
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignRight
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                visible: installed.modList.enabledCount > 0
                //: which mod's files the game uses when two mods hold the same file
                readonly property string hint: qsTr("Lower in the list wins")
                // Its last two words stay together, so a second line is never one word alone.
                text: hint.replace(/ (\S+)$/, "\u00a0$1")
                color: Theme.dim
                Accessible.name: hint
                font.pixelSize: Theme.captionSize
            }
        }
    }
}
