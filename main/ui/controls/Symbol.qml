import QtQuick
import Kelvane

// A picture from the system symbols the views name, drawn with the bundle's cut of the Material Icons font
// (Kelvane Symbols). Decorative: the control it sits in carries the name a screen reader speaks.
Text {
    id: symbol

    property string name
    readonly property string glyph: Theme.glyphs[name] ?? ""

    text: glyph
    textFormat: Text.PlainText
    font.family: "Kelvane Symbols"
    font.pixelSize: Theme.symbolSize
    color: Theme.text
    Accessible.ignored: true
}
