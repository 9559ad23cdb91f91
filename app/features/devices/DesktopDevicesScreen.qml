import QtQuick
import QtQuick.Window
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Common
import Marrowin.Features.Devices

// The desktop devices page. One list view scrolls the whole page: the
// header, the mesh card and the selected-device panel ride in its header,
// the table's rows are its delegates (only visible rows are built), and the
// no-match row closes it.
Item {
    id: root
    // The shell's selection: a device id, or null for none.
    property var selectedId: null
    property PruvelStore store: PruvelScope.store
    readonly property alias model: page
    signal select(string deviceId)

    objectName: "DesktopDevicesScreen"
    LayoutMirroring.enabled: MwTheme.rtl
    LayoutMirroring.childrenInherit: true

    DesktopDevicesScreenModel {
        id: page
        store: root.store
        selectedId: root.selectedId ? String(root.selectedId) : ""
        onSelect: id => root.select(id)
    }

    readonly property real innerWidth: Math.max(0, list.width - 64)
    readonly property real tableWidth: DevicesTable.tableWidth(innerWidth)
    // The columns' shares, widened where a column's cells need more and
    // another's leave room.
    // (Qt 6.4's compiler cannot pass a list of numbers to C++: this and
    // tableFull stay interpreted.)
    readonly property var columns: DevicesTable.columnWidths(tableWidth, page.columnNeeds) // qmllint disable compiler
    // The columns stand aligned from row to row: when their widest cells
    // pass the width, a long cell is cut beside the room that the same
    // column holds for another row.
    readonly property bool tableFull: DevicesTable.overfull(tableWidth, page.columnNeeds) // qmllint disable compiler
    property real tableShift: 0

    Rectangle {
        anchors.fill: parent
        color: MwTheme.pal.bg
    }

    ListView {
        id: list
        objectName: "devicesList"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        cacheBuffer: 200
        model: page.content === DesktopDevicesScreenModel.Devices ? page.rows : null
        header: pageHeader
        footer: tableFooter
        // The page opens at its top, and stays there while the data above
        // the table arrives, until the user scrolls.
        property bool userScrolled: false
        onMovementStarted: userScrolled = true
        Connections {
            target: list.headerItem
            function onHeightChanged() {
                if (!list.userScrolled) list.positionViewAtBeginning()
            }
        }
        // The view focuses its current row whenever filtering moves it; the
        // rows take no keys, so focus goes back to where it was (the search
        // field while the user types).
        property Item focusBefore: null
        readonly property Item focusNow: Window.activeFocusItem
        // (QObject's objectName is not final, so the compiler leaves this.)
        onFocusNowChanged: {
            if (focusNow && focusNow.objectName !== "deviceRowSlot") focusBefore = focusNow // qmllint disable compiler
        }
        // The rows read ids of this file, which cannot bind its components:
        // Qt 6.4 will not create a bound list header or footer.
        // qmllint disable unqualified compiler
        delegate: Item {
            id: slot
            required property string key
            required property var model
            objectName: "deviceRowSlot"
            width: list.width
            height: row.height
            onActiveFocusChanged: {
                if (activeFocus && list.focusBefore) list.focusBefore.forceActiveFocus()
            }
            Item {
                x: 32
                width: root.innerWidth
                height: row.height
                clip: true
                DevicesTableRow {
                    id: row
                    width: parent.width
                    key: slot.key
                    name: slot.model.name
                    thisDevice: slot.model.thisDevice
                    waiting: slot.model.waiting
                    nameTone: slot.model.nameTone
                    meshIp: slot.model.meshIp
                    os: slot.model.os
                    valueTone: slot.model.valueTone
                    connection: slot.model.connection
                    connectionTone: slot.model.connectionTone
                    roles: slot.model.roles
                    rolesTone: slot.model.rolesTone
                    shared: slot.model.shared
                    sharedTone: slot.model.sharedTone
                    accessibleName: slot.model.accessibleName
                    current: slot.key === page.currentId
                    tableWidth: root.tableWidth
                    columns: root.columns
                    overfull: root.tableFull
                    shift: root.tableShift
                    onTapped: page.choose(slot.key)
                }
            }
            // The table card's sides.
            Rectangle { x: 32; width: 1; height: parent.height; color: MwTheme.pal.border }
            Rectangle { x: 32 + root.innerWidth - 1; width: 1; height: parent.height; color: MwTheme.pal.border }
        }
        // qmllint enable unqualified compiler
    }

    // A change of thousands of runs (a search erased over thousands of
    // devices) lands the rows whole: the list keeps its place, current row
    // and focused row across it.
    ListPlace { view: list }

    // The list view creates its header and footer in a context of its own,
    // and Qt 6.4 will not create a bound header or footer: they cannot read
    // this file's ids without the interpreter.
    // qmllint disable unqualified compiler
    Component {
        id: pageHeader
        DevicesPageTop {
            width: list.width
            pageModel: page
            store: root.store
            inner: root.innerWidth
            tableWidth: root.tableWidth
            columns: root.columns
            tableShift: root.tableShift
        }
    }

    Component {
        id: tableFooter
        DevicesTableFoot {
            width: list.width
            pageModel: page
            inner: root.innerWidth
            tableWidth: root.tableWidth
            onShifted: shift => root.tableShift = shift
        }
    }
    // qmllint enable unqualified compiler
}
