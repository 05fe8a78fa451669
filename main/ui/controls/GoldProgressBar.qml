import QtQuick
import QtQuick.Templates as T
import Kelvane

// A thin bar that fills with gold from the leading edge over a faint track.
T.ProgressBar {
    id: bar

    property color trackColour: Theme.faded(Theme.white, 0.08)

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)

    background: Rectangle {
        implicitHeight: Theme.barThickness
        radius: Theme.barRadius
        color: bar.trackColour
    }
    contentItem: Item {
        implicitHeight: Theme.barThickness

        Rectangle {
            width: bar.visualPosition * parent.width
            height: parent.height
            radius: Theme.barRadius
            color: Theme.gold
        }
    }
}
