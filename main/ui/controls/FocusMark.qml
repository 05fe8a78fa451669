import QtQuick
import Kelvane

// Where the gold ring goes around the control the keyboard is on, just outside the shape of the item it
// is declared in. The ring is made from its file the first time it is shown, then kept: most controls
// never have the keyboard, a long mod list has three of them for every switched-on mod, and the software
// renderer keeps a picture of its corners for every ring that exists, shown or not.
Item {
    id: mark

    property bool shown: false
    property real cornerRadius: Theme.controlRadius
    property Item ring: null

    // Also called when the binding that sets shown starts out true.
    onShownChanged: if (shown && !ring)
        ring = Qt.createComponent("FocusRing.qml").createObject(mark.parent, {
                "visible": Qt.binding(() => mark.shown),
                "radius": Qt.binding(() => mark.cornerRadius + 3)
            })
}
