import QtQuick
import QtQuick.Shapes
import Kelvane

// A dashed line, 6 on and 5 off, running just inside the rounded edge of the item it fills.
Shape {
    id: outline

    property color colour: Theme.gold
    property real cornerRadius: Theme.zoneRadius
    readonly property real lineWidth: 1.5
    readonly property real inset: lineWidth / 2
    readonly property real corner: cornerRadius - inset

    anchors.fill: parent

    ShapePath {
        strokeWidth: outline.lineWidth
        strokeColor: outline.colour
        strokeStyle: ShapePath.DashLine
        // In units of the line's width.
        dashPattern: [6 / outline.lineWidth, 5 / outline.lineWidth]
        fillColor: "transparent"
        startX: outline.inset + outline.corner
        startY: outline.inset

        PathLine {
            x: outline.width - outline.inset - outline.corner
            y: outline.inset
        }
        PathArc {
            x: outline.width - outline.inset
            y: outline.inset + outline.corner
            radiusX: outline.corner
            radiusY: outline.corner
        }
        PathLine {
            x: outline.width - outline.inset
            y: outline.height - outline.inset - outline.corner
        }
        PathArc {
            x: outline.width - outline.inset - outline.corner
            y: outline.height - outline.inset
            radiusX: outline.corner
            radiusY: outline.corner
        }
        PathLine {
            x: outline.inset + outline.corner
            y: outline.height - outline.inset
        }
        PathArc {
            x: outline.inset
            y: outline.height - outline.inset - outline.corner
            radiusX: outline.corner
            radiusY: outline.corner
        }
        PathLine {
            x: outline.inset
            y: outline.inset + outline.corner
        }
        PathArc {
            x: outline.inset + outline.corner
            y: outline.inset
            radiusX: outline.corner
            radiusY: outline.corner
        }
    }
}
