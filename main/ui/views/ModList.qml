import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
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
    // Every row of the list, whether or not its place is made yet.
    readonly property int count: staged.total
    // Every row has the same height, read from the first one built.
    property real rowHeight: 0
    // As many rows as the tallest window can show at once (never fewer than the two and a half it always
    // shows), and one to spare; the rest of the window is taken off once it has been measured (before the
    // mods arrive). A row is as tall as the tallest of what it holds, as ModRow has it.
    readonly property real expectedPitch: Math.max(18, arrowHeight, bodyMetrics.height) + 10 + rows.spacing
    readonly property int builtAtOnce: Math.max(3, Math.ceil((availableHeight - otherHeight) / expectedPitch)) + 1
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
    // The stretch of the list whose rows are drawn: the view and a view's height either side, moved in
    // steps of that height so that scrolling re-reads the rows' bindings only now and then. Qt Quick
    // draws every item it has, clipped out of sight or not.
    readonly property real drawnFrom: (Math.floor(view.contentY / drawStep) - 1) * drawStep
    readonly property real drawnTo: drawnFrom + 3 * drawStep
    readonly property real drawStep: Math.max(1, view.height)
    // The row the keyboard is on, if any.
    property ModRow focusedRow: null
    // The height of a row's arrow, whose symbol it holds with 2 around it: a row makes its arrows only
    // once its mod is switched on, and has the same height before.
    readonly property real arrowHeight: arrowSymbol.implicitHeight + 4

    // Scrolls as little as makes the whole row visible.
    function reveal(row) {
        if (!row)
            return;
        const place = row.parent;
        if (place.y < view.contentY)
            view.contentY = place.y;
        else if (place.y + place.height > view.contentY + view.height)
            view.contentY = place.y + place.height - view.height;
    }

    function rowHolding(item) {
        for (let step = item; step; step = step.parent) {
            if (step instanceof ModRow)
                return step;
        }
        return null;
    }

    // Switching a mod moves its row to the other end of the switched-on mods; the view follows, so the
    // row stays where it was on screen, under the pointer.
    function switchRow(row, on) {
        const place = row.parent;
        const onScreen = place.y - view.contentY;
        list.mods.switchMod(row.index, on);
        rows.forceLayout();
        const bottom = Math.max(0, view.contentHeight - view.height);
        view.contentY = Math.min(bottom, Math.max(0, place.y - onScreen));
    }

    // The same control one shown row up or down, skipping the rows the filter hides.
    function step(from, by, control) {
        for (let index = from.index + by; index >= 0 && index < repeater.count; index += by) {
            const place = repeater.itemAt(index) as Loader;
            const target = place ? place.item as ModRow : null;
            if (target && place.visible && target.takeFocus(control))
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
    onHeightChanged: measuring.restart()
    Component.onCompleted: measuring.restart()

    // After the events under way, when the layout has taken the newest heights.
    Timer {
        id: measuring

        interval: 0
        onTriggered: list.measure()
    }

    Connections {
        target: list.Window.window

        function onActiveFocusItemChanged() {
            list.focusedRow = list.rowHolding(list.Window.activeFocusItem);
            list.reveal(list.focusedRow);
        }
    }
    // A row the keyboard is on stays in view when it moves.
    Connections {
        target: list.focusedRow ? list.focusedRow.parent : null

        function onYChanged() {
            list.reveal(list.focusedRow);
        }
    }

    // The places of the rows in sight are made for the window's first frame, the others a batch a frame
    // after it, so a list of a thousand mods opens nearly as quickly as one of forty.
    StagedRows {
        id: staged

        source: list.mods
        firstStage: list.builtAtOnce
    }
    Connections {
        target: staged.complete ? null : list.Window.window

        function onFrameSwapped() {
            staged.showMore(100);
        }
    }
    // A filter is for the whole list, and the scroll bar then measures the rows it leaves.
    Connections {
        target: staged.complete ? null : list.mods

        function onFilterChanged() {
            staged.showMore(staged.total);
        }
    }

    FontMetrics {
        id: bodyMetrics

        font.pixelSize: Theme.bodySize
    }
    ArrowGlyph {
        id: arrowSymbol

        visible: false
        name: "chevron.up"
    }
    // Made once the list is long enough to be filtered, then kept, so a field that had the keyboard hides
    // rather than goes.
    // qmllint disable unqualified
    Loader {
        Layout.fillWidth: true
        active: false
        visible: list.mods.filterOffered
        onVisibleChanged: if (visible)
            active = true
        Component.onCompleted: active = visible

        sourceComponent: ModFilter {
            objectName: "modFilter"
            text: list.mods.filter
            onTextEdited: list.mods.filter = text
            onCleared: list.mods.filter = ""
        }
    }
    // qmllint enable unqualified
    Flickable {
        id: view

        objectName: "modRows"
        readonly property bool overflowing: contentHeight > height + 0.5

        Layout.fillWidth: true
        Layout.preferredHeight: list.shownHeight
        visible: list.count > 0
        clip: true
        // The rows not yet made are counted in, so the scroll bar has its size from the first frame.
        contentHeight: staged.complete ? rows.height : list.fullHeight
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: rows

            objectName: "modRowList"
            width: view.width - (view.overflowing ? scrollBar.width + 4 : 0)
            spacing: Theme.rowSpacing
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Mods")

            Repeater {
                id: repeater

                model: staged

                // Qt 6.4's Loader cannot create a component bound to this file, so what a row reads of its
                // place is not checked.
                // qmllint disable unqualified
                // A place per row, in the list's order. The rows a first look can show are built at once;
                // the rest are built between frames, so a long list opens as quickly as a short one.
                delegate: Loader {
                    id: place

                    required property var model
                    required property int index
                    readonly property ModRow row: item as ModRow

                    width: rows.width
                    height: list.rowHeight
                    visible: model.shown
                    asynchronous: index >= list.builtAtOnce
                    onLoaded: list.rowHeight = row.implicitHeight

                    sourceComponent: ModRow {
                        id: modRow

                        mods: list.mods
                        index: place.index
                        count: list.count
                        name: place.model.name
                        on: place.model.enabled
                        missing: place.model.missing
                        switchUsable: place.model.switchUsable
                        arrowsShown: place.model.arrowsShown
                        upDimmed: place.model.upDimmed
                        downDimmed: place.model.downDimmed
                        upEnabled: place.model.upEnabled
                        downEnabled: place.model.downEnabled
                        overrideShown: place.model.overrideShown
                        overrideText: place.model.overrideText
                        accessibleName: place.model.accessibleName
                        accessibleDescription: place.model.accessibleDescription
                        moveUpName: place.model.moveUpName
                        moveDownName: place.model.moveDownName
                        arrowsLater: !place.asynchronous
                        arrowHeight: list.arrowHeight
                        drawn: place.y + place.height > list.drawnFrom && place.y < list.drawnTo
                        onSwitched: on => list.switchRow(modRow, on)
                        onStepRequested: (by, control) => list.step(modRow, by, control)
                    }
                }
                // qmllint enable unqualified
            }
        }

        T.ScrollBar.vertical: T.ScrollBar {
            id: scrollBar

            objectName: "modScrollIndicator"
            implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
            implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
            padding: 2
            visible: policy !== T.ScrollBar.AlwaysOff
            policy: view.overflowing ? T.ScrollBar.AlwaysOn : T.ScrollBar.AlwaysOff
            // Long enough to see and to grab in a list of hundreds.
            minimumSize: 0.1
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
