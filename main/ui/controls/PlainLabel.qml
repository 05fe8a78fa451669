import QtQuick
import Kelvane

// A line of text a screen reader reads out. Text from outside (mod names, tool messages, the edition,
// the feed) is never interpreted as markup.
Text {
    color: Theme.text
    font.pixelSize: Theme.bodySize
    textFormat: Text.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
