import QtQuick
import Kelvane

// A picture from the system symbols the views name, drawn with the Material Icons font. Decorative: the
// control it sits in carries the name a screen reader speaks.
Text {
    id: symbol

    property string name
    // The one table of every symbol the views use; a name missing here draws nothing.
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
    readonly property string glyph: glyphs[name] !== undefined ? glyphs[name] : ""

    text: glyph
    textFormat: Text.PlainText
    font.family: "Material Icons"
    font.pixelSize: Theme.symbolSize
    color: Theme.text
    Accessible.ignored: true
}
