import QtQuick
import QtQuick.Shapes
import QtQuick.Templates as T
import Kelvane

// A gold arc turning on a faint ring, for work of unknown length; it turns only while running.
T.BusyIndicator {
    id: spinner

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    padding: 0

    contentItem: Shape {
        implicitWidth: 18
        implicitHeight: 18

        RotationAnimator on rotation  {
            running: spinner.running
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
        ShapePath {
            fillColor: "transparent"
            strokeColor: Theme.faded(Theme.gold, 0.22)
            strokeWidth: 2

            PathAngleArc {
                centerX: 9
                centerY: 9
                radiusX: 7
                radiusY: 7
                startAngle: 0
                sweepAngle: 360
            }
        }
        ShapePath {
            fillColor: "transparent"
            strokeColor: Theme.gold
            strokeWidth: 2
            capStyle: ShapePath.RoundCap

            PathAngleArc {
                centerX: 9
                centerY: 9
                radiusX: 7
                radiusY: 7
                startAngle: -90
                sweepAngle: 100
            }
        }
    }
}
