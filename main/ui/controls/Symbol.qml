import QtQuick
import Kelvane

// A picture from the system symbols the views name, drawn with the Material Icons font. Decorative: the
// control it sits in carries the name a screen reader speaks.
Text {
    id: symbol

    property string name
    readonly property string glyph: Theme.glyphs[name] ?? ""

    text: glyph
    textFormat: Text.PlainText
    font.family: "Material Icons"
    font.pixelSize: Theme.symbolSize
    color: Theme.text
    Accessible.ignored: true
}
