import QtQuick
import QtQuick.Layouts
import Kelvane

// The setup's phases on one line (two where a language's longer words do not fit on one), each with its
// symbol, and the bar of the phase under way.
Card {
    id: phases

    required property Launcher launcher

    Flow {
        id: phaseRow

        // The phases spread over the line with the free space shared between them, at least 6 apart.
        readonly property real phasesWidth: {
            let total = 0;
            for (let index = 0; index < phaseGroups.count; ++index)
                total += phaseGroups.itemAt(index) ? phaseGroups.itemAt(index).implicitWidth : 0;
            return total;
        }

        Layout.fillWidth: true
        spacing: Math.max(Theme.symbolSpacing, (width - phasesWidth) / Math.max(1, phaseGroups.count - 1))

        Repeater {
            id: phaseGroups

            model: phases.launcher.phases

            delegate: Row {
                id: phase

                required property phaseRow modelData
                required property int index

                objectName: "phase" + index
                spacing: Theme.symbolSpacing

                Symbol {
                    objectName: "phaseSymbol"
                    anchors.verticalCenter: parent.verticalCenter
                    name: phase.modelData.symbol
                    color: Theme.toned(phase.modelData.symbolTone)
                    font.pixelSize: Theme.bodySize
                }
                PlainLabel {
                    objectName: "phaseText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: phase.modelData.text
                    color: Theme.toned(phase.modelData.textTone)
                    font.pixelSize: Theme.noteSize
                    // The four phases share one line; wide desktop fonts are drawn a little tighter.
                    font.letterSpacing: -0.25
                }
            }
        }
    }
    GoldProgressBar {
        objectName: "progress"
        Layout.fillWidth: true
        visible: phases.launcher.progressShown
        value: phases.launcher.shownProgress
        Accessible.name: qsTr("Progress")
    }
}
