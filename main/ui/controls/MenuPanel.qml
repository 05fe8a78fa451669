import QtQuick
import Kelvane

// The panel behind a menu or a picker's list, a shade lighter than the cards it opens over.
Rectangle {
    radius: Theme.controlRadius
    color: Theme.menuFill
    border.color: Theme.stroke
    border.width: 1
}
