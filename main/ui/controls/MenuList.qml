import QtQuick
import QtQuick.Templates as T
import Kelvane

// A menu's entries, one under the other. It scrolls only when the menu is taller than the window, with a
// thin mark at its side while it moves.
ListView {
    required property T.Menu menu

    implicitHeight: contentHeight
    model: menu.contentModel
    interactive: Window.window ? contentHeight + menu.topPadding + menu.bottomPadding > Window.window.height : false
    clip: true
    currentIndex: menu.currentIndex

    T.ScrollIndicator.vertical: T.ScrollIndicator {
        id: indicator

        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
        padding: 2

        contentItem: Rectangle {
            implicitWidth: 2
            implicitHeight: 2
            color: Theme.stockScrollMark
            visible: indicator.size < 1
            opacity: indicator.active ? 0.75 : 0

            // It shows at once and fades a moment after the list stops.
            Behavior on opacity  {
                enabled: !indicator.active

                SequentialAnimation {
                    PauseAnimation {
                        duration: 450
                    }
                    NumberAnimation {
                        duration: 200
                    }
                }
            }
        }
    }
}
