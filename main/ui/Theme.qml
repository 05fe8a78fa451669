pragma Singleton
import QtQuick

// The launcher's one dark look: every colour a view uses, and the header's gradient ends.
QtObject {
    readonly property color bg: Qt.rgba(0.09, 0.078, 0.098, 1)
    readonly property color card: Qt.rgba(0.133, 0.118, 0.145, 1)
    readonly property color stroke: Qt.rgba(1, 1, 1, 0.08)
    readonly property color gold: Qt.rgba(0.851, 0.663, 0.333, 1)
    readonly property color goldDark: Qt.rgba(0.745, 0.565, 0.259, 1)
    readonly property color text: Qt.rgba(0.933, 0.91, 0.875, 1)
    readonly property color dim: Qt.rgba(0.639, 0.612, 0.576, 1)
    readonly property color green: Qt.rgba(0.482, 0.769, 0.498, 1)
    readonly property color amber: Qt.rgba(0.878, 0.647, 0.29, 1)
    readonly property color red: Qt.rgba(0.902, 0.42, 0.4, 1)
    readonly property color headerStart: Qt.rgba(0.42, 0.1, 0.1, 1)
    readonly property color headerEnd: Qt.rgba(0.12, 0.05, 0.08, 1)
    // The main button's label, dark on gold.
    readonly property color goldLabel: Qt.rgba(0.16, 0.1, 0.06, 1)
    readonly property color white: "white"

    // A theme colour by the name the launcher's rules give it.
    function named(name) {
        return this[name] !== undefined ? this[name] : text
    }

    function faded(colour, opacity) {
        return Qt.rgba(colour.r, colour.g, colour.b, opacity)
    }
}
