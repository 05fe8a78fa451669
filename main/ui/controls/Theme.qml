pragma Singleton
import QtQuick
import Kelvane

// The launcher's one dark look: every colour a view uses, the header's gradient ends, and the units
// every size, corner, gap and fade is measured in, all in logical pixels.
QtObject {
    readonly property color bg: Qt.rgba(0.09, 0.078, 0.098, 1)
    readonly property color card: Qt.rgba(0.133, 0.118, 0.145, 1)
    readonly property color stroke: Qt.rgba(1, 1, 1, 0.08)
    readonly property color gold: Qt.rgba(0.851, 0.663, 0.333, 1)
    readonly property color goldDark: Qt.rgba(0.745, 0.565, 0.259, 1)
    // The main button under the pointer: a step lighter, so the gold focus ring around it still stands out.
    readonly property color goldLight: Qt.rgba(0.898, 0.722, 0.408, 1)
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
    // White washes over the dark: a quiet fill at rest, under the pointer and held down, a switched-on
    // row, a switch's track, a checkbox's outline.
    readonly property color quietWash: Qt.rgba(1, 1, 1, quietFill)
    readonly property color hoverWash: Qt.rgba(1, 1, 1, hoverFill)
    readonly property color pressedWash: Qt.rgba(1, 1, 1, pressedFill)
    readonly property color rowWash: Qt.rgba(1, 1, 1, 0.04)
    readonly property color trackWash: Qt.rgba(1, 1, 1, 0.16)
    readonly property color outlineWash: Qt.rgba(1, 1, 1, 0.3)
    // An arrow that cannot move its mod further, and the main button's label while it cannot be used.
    readonly property color faintSymbol: Qt.rgba(dim.r, dim.g, dim.b, 0.4)
    readonly property color disabledGoldLabel: Qt.rgba(text.r, text.g, text.b, 0.8)
    // A tooltip and a menu's panel, shades lighter than the cards they open over.
    readonly property color tipFill: Qt.lighter(card, 1.35)
    readonly property color menuFill: Qt.lighter(card, 1.25)
    // The grey of a scroll mark in a menu and in a release's notes, darker while dragged: Qt's stock marks,
    // kept from before the window drew its controls itself.
    readonly property color stockScrollMark: "#bdbdbd"
    readonly property color stockScrollMarkPressed: "#353637"

    // Text: captions and hints, notes, body text, the edition's name, headings and the main action,
    // the game's title.
    readonly property int captionSize: 11
    readonly property int noteSize: 12
    readonly property int bodySize: 13
    readonly property int emphasisSize: 14
    readonly property int headingSize: 15
    readonly property int titleSize: 24
    // Symbols beside text are drawn a little larger than it; the drop zone's is the one big picture.
    readonly property int symbolSize: 16
    readonly property int largeSymbolSize: 18
    readonly property int promptSymbolSize: 30

    // Controls: the height of a button, a picker or a menu entry, of the main action, and the thickness
    // of a progress bar.
    readonly property int controlHeight: 30
    readonly property int mainControlHeight: 40
    readonly property int entryHeight: 28
    readonly property int barThickness: 6

    // Corners, smallest first: a bar's rounded ends, the focus ring of a borderless control, a menu
    // entry, a tooltip, a control, the main action and a banner, a card, the drop zone.
    readonly property real barRadius: 3
    readonly property real markRadius: 4
    readonly property real entryRadius: 5
    readonly property real smallRadius: 6
    readonly property real controlRadius: 8
    readonly property real largeRadius: 10
    readonly property real cardRadius: 12
    readonly property real zoneRadius: 14

    // Gaps: between rows of a list, a symbol and its text, neighbouring controls, the items of a card,
    // the cards themselves; a card's padding and the window's margin.
    readonly property int rowSpacing: 2
    readonly property int symbolSpacing: 6
    readonly property int spacing: 8
    readonly property int itemSpacing: 10
    readonly property int cardSpacing: 12
    readonly property int cardPadding: 14
    readonly property int windowMargin: 20

    // A control that cannot be used now is faded, and so is a link while it is held down. A menu's
    // entry that is off fades a little further, as it has no outline to tell it apart.
    readonly property real disabledOpacity: 0.45
    readonly property real disabledEntryOpacity: 0.4
    readonly property real pressedOpacity: 0.7
    // The white a quiet button is filled with at rest, under the pointer and held down. A borderless
    // button under the pointer takes the quiet button's resting fill, without the outline.
    readonly property real quietFill: 0.07
    readonly property real hoverFill: 0.11
    readonly property real pressedFill: 0.14

    // The Material Icons glyph of every system symbol the views name, read by each Symbol; a name missing
    // here draws nothing.
    readonly property var glyphs: ({
            "exclamationmark.triangle.fill": "\ue002",
            "xmark.octagon.fill": "\ue99a",
            "arrow.down.circle.fill": "\uf000",
            "tray.and.arrow.down": "\ue168",
            "doc.fill": "\ue24d",
            "doc.text": "\ue873",
            "checkmark.circle.fill": "\ue86c",
            "checkmark": "\ue5ca",
            "circle.dotted": "\ue1af",
            "circle": "\ue836",
            "folder": "\ue2c7",
            "folder.badge.plus": "\ue2cc",
            "arrow.clockwise": "\ue5d5",
            "plus": "\ue145",
            "info.circle": "\ue88f",
            "chevron.up": "\ue5ce",
            "chevron.down": "\ue5cf",
            "ellipsis.circle": "\uef64",
            "magnifyingglass": "\ue8b6",
            "play.fill": "\ue037"
        })

    // The colour of a tone the launcher's rules give.
    function toned(tone) {
        switch (tone) {
        case Tone.Dim:
            return dim;
        case Tone.Gold:
            return gold;
        case Tone.Green:
            return green;
        case Tone.Amber:
            return amber;
        }
        return text;
    }

    function faded(colour, opacity) {
        return Qt.rgba(colour.r, colour.g, colour.b, opacity);
    }
}
