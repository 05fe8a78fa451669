import QtQuick
import Kelvane

// An edition's name with a small coloured chip for its grade, as the launcher's editionLabel gives them.
Row {
    id: chip

    property editionChipLabel label
    readonly property color tint: Theme.toned(label.tone)

    spacing: Theme.spacing

    PlainLabel {
        objectName: "editionName"
        anchors.verticalCenter: parent.verticalCenter
        text: chip.label.name
        font.pixelSize: Theme.emphasisSize
        font.weight: Font.Medium
    }
    Rectangle {
        objectName: "editionGrade"
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: word.implicitWidth + 16
        implicitHeight: word.implicitHeight + 6
        width: implicitWidth
        height: implicitHeight
        radius: height / 2
        color: Theme.faded(chip.tint, 0.15)

        PlainLabel {
            id: word
            anchors.centerIn: parent
            text: chip.label.word
            color: chip.tint
            font.pixelSize: Theme.captionSize
            font.weight: Font.DemiBold
        }
    }
}
