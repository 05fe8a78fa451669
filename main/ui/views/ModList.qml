pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvane

// The mod rows, every one of them built: Tab, the arrow keys and a screen reader then meet each row in
// the list's order, however long the list. The rows grow with the window until it would pass the
// screen's height, then scroll, a part of the next row showing that there is more; the row the keyboard
// is on is always scrolled into view.
ColumnLayout {
    id: list

    required property ModListModel mods
    // The tallest the window may be; past it the rows scroll.
    property real availableHeight: Screen.desktopAvailableHeight
    readonly property int count: repeater.count
    // Every row has the same height, read from the first one built.
    property real rowHeight: 0
    readonly property real rowPitch: rowHeight + rows.spacing
    // The rows' height when all are shown, so typing in the filter never resizes the window.
    readonly property real fullHeight: count > 0 ? count * rowPitch - rows.spacing : 0
    // The height of everything in the window that is not the rows.
    property real otherHeight: 0
    readonly property real heightLimit: availableHeight - otherHeight
    readonly property real shownHeight: {
        if (fullHeight <= heightLimit)
            return fullHeight;
        // Whole rows and half of the next one; never fewer than two and a half.
        const whole = Math.max(2, Math.floor((heightLimit - rowHeight / 2) / rowPitch));
        return Math.min(fullHeight, whole * rowPitch + rowHeight / 2);
    }
    // The row the keyboard is on, if any.
    property ModRow focusedRow: null

    // Scrolls as little as makes the whole row visible.
    function reveal(row) {
        if (!row)
            return;
        if (row.y < view.contentY)
            view.contentY = row.y;
        else if (row.y + row.height > view.contentY + view.height)
            view.contentY = row.y + row.height - view.height;
    }

    function rowHolding(item) {
        for (let step = item; step; step = step.parent) {
            if (step.parent === rows && step instanceof ModRow)
                return step;
        }
        return null;
    }

    // Switching a mod moves its row to the other end of the switched-on mods; the view follows, so the
    // row stays where it was on screen, under the pointer.
    function switchRow(row, on) {
        const onScreen = row.y - view.contentY;
        list.mods.switchMod(row.index, on);
        rows.forceLayout();
        const bottom = Math.max(0, view.contentHeight - view.height);
        view.contentY = Math.min(bottom, Math.max(0, row.y - onScreen));
    }

    // The same control one shown row up or down, skipping the rows the filter hides.
    function step(from, by, control) {
        for (let index = from.index + by; index >= 0 && index < repeater.count; index += by) {
            const target = repeater.itemAt(index) as ModRow;
            if (target && target.visible && target.takeFocus(control))
                return;
        }
    }

    // Read only once the rows have the height asked of them, when the window's content is laid out
    // around them; a binding on both heights would chase the layout while it settles.
    function measure() {
        let content = list;
        while (content.parent && content.parent !== Window.contentItem)
            content = content.parent;
        if (content.parent && Math.abs(view.height - shownHeight) < 0.5)
            otherHeight = content.height - shownHeight;
    }

    spacing: Theme.spacing
    onHeightChanged: Qt.callLater(measure)
    Component.onCompleted: Qt.callLater(measure)

    Connections {
        target: list.Window.window

        function onActiveFocusItemChanged() {
            list.focusedRow = list.rowHolding(list.Window.activeFocusItem);
            list.reveal(list.focusedRow);
        }
    }
    // A row the keyboard is on stays in view when it moves.
    Connections {
        target: list.focusedRow

        function onYChanged() {
            list.reveal(list.focusedRow);
        }
    }

    ModFilter {
        objectName: "modFilter"
        Layout.fillWidth: true
        visible: list.mods.filterOffered
        text: list.mods.filter
        onTextEdited: list.mods.filter = text
        onCleared: list.mods.filter = ""
    }
    Flickable {
        id: view

        objectName: "modRows"
        readonly property bool overflowing: contentHeight > height + 0.5

        Layout.fillWidth: true
        Layout.preferredHeight: list.shownHeight
        visible: list.count > 0
        clip: true
        contentHeight: rows.height
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: rows

            objectName: "modRowList"
            width: view.width - (view.overflowing ? scrollBar.width + 4 : 0)
            spacing: Theme.rowSpacing
            Accessible.role: Accessible.List
            Accessible.name: "Mods"

            Repeater {
                id: repeater

                model: list.mods
                onItemAdded: (index, item) => list.rowHeight = item.height

                delegate: ModRow {
                    id: modRow

                    required property var model

                    width: rows.width
                    visible: model.shown
                    mods: list.mods
                    index: model.index
                    count: repeater.count
                    name: model.name
                    on: model.enabled
                    missing: model.missing
                    switchUsable: model.switchUsable
                    arrowsShown: model.arrowsShown
                    upDimmed: model.upDimmed
                    downDimmed: model.downDimmed
                    upEnabled: model.upEnabled
                    downEnabled: model.downEnabled
                    overrideShown: model.overrideShown
                    overrideText: model.overrideText
                    accessibleName: model.accessibleName
                    accessibleDescription: model.accessibleDescription
                    moveUpName: model.moveUpName
                    moveDownName: model.moveDownName
                    onSwitched: on => list.switchRow(modRow, on)
                    onStepRequested: (by, control) => list.step(modRow, by, control)
                }
            }
        }

        ScrollBar.vertical: ScrollBar {
            id: scrollBar

            objectName: "modScrollIndicator"
            policy: view.overflowing ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            width: Theme.barThickness
            contentItem: Rectangle {
                implicitWidth: Theme.barThickness
                radius: Theme.barRadius
                color: Theme.faded(Theme.white, 0.45)
            }
            background: Rectangle {
                radius: Theme.barRadius
                color: Theme.faded(Theme.white, 0.08)
            }
        }
    }
}
