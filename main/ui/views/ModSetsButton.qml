import QtQuick
import Kelvane

// The Mods card's "Mod Sets" menu: saving the switched-on mods under a name, the saved sets to switch on
// (the one switched on marked), and deleting a set.
QuietButton {
    id: control

    required property Launcher launcher

    text: qsTr("Mod Sets")
    symbol: "chevron.down"
    // The chevron after the text, where a menu button has it.
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    enabled: launcher.modSetsAllowed
    readonly property int accessibleRole: Accessible.ButtonMenu
    onClicked: {
        menu.refill();
        menu.openBelow(control);
    }

    ChoiceMenu {
        id: menu

        function refill() {
            const sets = Array.from(control.launcher.modSets);
            const divider = sets.length > 0 ? [{
                    "divider": true
                }] : [];
            menu.entries = [{
                    "key": {
                        "save": true
                    },
                    "text": qsTr("Save Current Set\u2026"),
                    "help": qsTr("Save the switched-on mods in their order under a name")
                }, ...divider, ...sets.map(set => ({
                                "key": {
                                    "use": set.name
                                },
                                "text": set.name,
                                "help": qsTr("Switch on exactly the mods of this set"),
                                "checkable": true,
                                "checked": set.current
                            })), ...divider, ...sets.map(set => ({
                                "key": {
                                    "delete": set.name
                                },
                                "text": qsTr("Delete \u201c%1\u201d\u2026").arg(set.name),
                                "help": qsTr("Move this set to the Trash")
                            }))];
        }

        objectName: "modSetsMenu"
        onChosen: key => {
            if (key.save)
                control.launcher.saveCurrentModSet();
            else if (key.use !== undefined)
                control.launcher.useModSet(key.use);
            else
                control.launcher.confirmDeleteModSet(key.delete);
        }
    }
}
