import QtQuick
import Kelvane

// The symbol of a mod row's arrow: faint where the mod can move no further that way, faded while the
// arrow cannot be pressed (a faint one is not faded a second time).
Symbol {
    property bool dimmed: false
    property bool usable: true

    color: dimmed ? Theme.faintSymbol : Theme.text
    opacity: dimmed || usable ? 1 : Theme.disabledOpacity
    font.pixelSize: Theme.bodySize + 3
}
