import QtQuick
import Kelvane

// Beside a notice line about saves made with other mods: "Use Its Mods" for one slot, a small menu of
// "Use the Mods of Slot N" entries for several.
QuietButton {
    id: control

    required property Launcher launcher
    // The notice line this control goes with.
    property int line: 0
    readonly property var choices: Array.from(launcher.slotModsChoices).filter(choice => choice.line === line)
    readonly property bool several: choices.length > 1

    // About to switch on a slot's mods, which rebuilds the notice and this control with it.
    signal using(int reason)

    function use(slot: int) {
        using(focusReason);
        launcher.useSlotMods(slot);
    }

    visible: choices.length > 0
    implicitHeight: 24
    leftPadding: 10
    rightPadding: 10
    font.pixelSize: Theme.noteSize
    text: several ? qsTr("Use the Mods of a Slot") : choices.length === 1 ? choices[0].text : ""
    help: several ? "" : choices.length === 1 ? choices[0].help : ""
    symbol: several ? "chevron.down" : ""
    // The chevron after the text, where a menu button has it.
    LayoutMirroring.enabled: several
    LayoutMirroring.childrenInherit: true
    enabled: launcher.modSetsAllowed
    // It opens a menu when there are several slots, and says so.
    readonly property int accessibleRole: several ? Accessible.ButtonMenu : Accessible.Button
    onClicked: {
        if (!several) {
            use(choices[0].slot);
            return;
        }
        menu.entries = choices.map(choice => ({
                        "key": choice.slot,
                        "text": choice.text,
                        "help": choice.help,
                        "enabled": true
                    }));
        menu.openBelow(control);
    }

    ChoiceMenu {
        id: menu

        objectName: "slotModsMenu"
        onChosen: slot => control.use(slot)
    }
}
