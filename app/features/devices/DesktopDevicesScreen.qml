import QtQuick
import QtQuick.Window
import QtQuick.Templates as T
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
    // where Qt 6.4's qmllint cannot see the ids of this file.
    // qmllint disable unqualified compiler
    Component {
        id: pageHeader
        Column {
            id: top
            width: list.width
            spacing: 20
            topPadding: 28
            leftPadding: 32
            rightPadding: 32
            readonly property real inner: root.innerWidth

            PageHeader {
                width: top.inner
                title: DevicesTexts.devMyDevices
                subtitle: Flow {
                    width: parent ? parent.width : 0
                    spacing: 12
                    Row {
                        spacing: 6
                        height: 20
                        Dot {
                            diameter: 7
                            anchors.verticalCenter: parent.verticalCenter
                            color: page.connected ? MwTheme.pal.green : MwTheme.pal.red
                        }
                        MwText {
                            objectName: "headerConnection"
                            anchors.verticalCenter: parent.verticalCenter
                            text: page.connectionText
                            textFormat: Text.PlainText
                            font: MwTheme.body(13)
                            color: page.connected ? MwTheme.pal.greenText : MwTheme.pal.redText
                        }
                    }
                    MwText {
                        objectName: "headerCount"
                        visible: page.countShown
                        height: 20
                        verticalAlignment: Text.AlignVCenter
                        text: page.countText
                        textFormat: Text.PlainText
                        font: MwTheme.body(13)
                        color: MwTheme.pal.textMuted
                    }
                    MwText {
                        objectName: "headerExit"
                        height: 20
                        verticalAlignment: Text.AlignVCenter
                        text: page.exitStatusText
                        textFormat: Text.PlainText
                        font: MwTheme.body(13)
                        color: MwTheme.pal.textMuted
                    }
                }
                actions: [
                    MwSearchField {
                        objectName: "deviceSearch"
                        width: 260
                        fieldHeight: 44
                        hint: DevicesTexts.devSearchHint
                        onEdited: text => page.query = text
                    },
                    MwButton {
                        objectName: "addDeviceButton"
                        label: DevicesTexts.devAddDevice
                        icon: "plus"
                        kind: ButtonKind.Primary
                        onTapped: page.addDevice()
                    }
                ]
            }

            ErrorBanner {
                objectName: "refreshBanner"
                visible: page.showBanner
                width: top.inner
                message: page.bannerText
                retryable: true
                onRetry: page.refresh()
            }

            LoadingBlock {
                visible: page.content === DesktopDevicesScreenModel.Loading
                width: top.inner
            }

            MwCard {
                objectName: "noDevicesCard"
                visible: page.content === DesktopDevicesScreenModel.Empty
                width: top.inner
                EmptyNote { icon: "devices"; text: DevicesTexts.devNoDevices }
            }

            FlexWrap {
                id: cards
                visible: page.content === DesktopDevicesScreenModel.Devices
                width: top.inner
                gap: 20
                FlexItem {
                    flex: 1.6
                    minWidth: 520
                    MeshCard {
                        id: meshCard
                        model: page
                        onPicked: id => page.choose(id)
                    }
                }
                FlexItem {
                    flex: 1
                    minWidth: 340
                    SelectedPanel {
                        store: root.store
                        deviceId: page.currentId
                        minimumHeight: cards.lineCount === 1 ? meshCard.implicitHeight : 0
                    }
                }
            }

            // The top of the table card: its header row.
            Rectangle {
                objectName: "tableHeader"
                visible: page.content === DesktopDevicesScreenModel.Devices
                width: top.inner
                height: 40
                color: MwTheme.pal.surface
                radius: 18
                border.width: 1
                border.color: MwTheme.pal.border
                Accessible.role: Accessible.Grouping
                Accessible.ignored: !visible
                Accessible.name: DevicesTexts.devAllDevices
                // Square bottom corners: the rows continue the card.
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 18
                    color: MwTheme.pal.surface
                    Rectangle { width: 1; height: parent.height; color: MwTheme.pal.border }
                    Rectangle { anchors.right: parent.right; width: 1; height: parent.height; color: MwTheme.pal.border }
                }
                Item {
                    anchors.fill: parent
                    anchors.margins: 1
                    clip: true
                    Row {
                        id: headings
                        readonly property var widths: root.columns
                        x: MwTheme.rtl ? parent.width - width + root.tableShift : -root.tableShift
                        width: root.tableWidth
                        height: parent.height
                        Repeater {
                            model: [DevicesTexts.devColDevice, DevicesTexts.devColMeshIp,
                                    DevicesTexts.devColOs, DevicesTexts.devColConnection,
                                    DevicesTexts.devColRoles, DevicesTexts.devColShared]
                            Item {
                                id: heading
                                required property int index
                                required property string modelData
                                width: headings.widths[heading.index]
                                height: parent.height
                                MwText {
                                    anchors.left: parent.left
                                    anchors.leftMargin: heading.index === 0 ? 20 : 12
                                    anchors.right: parent.right
                                    anchors.rightMargin: heading.index === 5 ? 20 : 12
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: heading.modelData
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.family: MwTheme.body(12, 500).family
                                    font.pixelSize: 12
                                    font.weight: 500
                                    font.letterSpacing: MwTheme.rtl ? 0 : 0.48
                                    color: MwTheme.pal.textMuted
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    // qmllint enable unqualified compiler

    // The list view creates its header and footer in a context of its own,
    // where Qt 6.4's qmllint cannot see the ids of this file.
    // qmllint disable unqualified compiler
    Component {
        id: tableFooter
        Column {
            width: list.width
            leftPadding: 32
            rightPadding: 32
            bottomPadding: 32
            visible: page.content === DesktopDevicesScreenModel.Devices
            Rectangle {
                objectName: "noMatchRow"
                visible: page.noMatchText !== ""
                width: root.innerWidth
                height: visible ? note.implicitHeight + 12 : 0
                color: MwTheme.pal.surface
                Rectangle { width: parent.width; height: 1; color: MwTheme.pal.divider }
                Rectangle { width: 1; height: parent.height; color: MwTheme.pal.border }
                Rectangle { anchors.right: parent.right; width: 1; height: parent.height; color: MwTheme.pal.border }
                EmptyNote {
                    id: note
                    objectName: "noMatchNote"
                    x: 20
                    y: 6
                    width: parent.width - 40
                    text: page.noMatchText
                }
            }
            // The bottom of the table card, with the sideways scroll bar
            // when the page is narrower than the table.
            Rectangle {
                width: root.innerWidth
                height: 18
                color: MwTheme.pal.surface
                radius: 18
                border.width: 1
                border.color: MwTheme.pal.border
                // Square top corners: the rows run into it.
                Rectangle {
                    width: parent.width
                    height: 9
                    color: MwTheme.pal.surface
                    Rectangle { width: 1; height: parent.height; color: MwTheme.pal.border }
                    Rectangle { anchors.right: parent.right; width: 1; height: parent.height; color: MwTheme.pal.border }
                }
                T.ScrollBar {
                    id: sideways
                    objectName: "tableScrollBar"
                    visible: DevicesTable.scrolls(root.innerWidth)
                    Accessible.ignored: !visible
                    orientation: Qt.Horizontal
                    x: 18
                    width: parent.width - 36
                    height: 10
                    anchors.verticalCenter: parent.verticalCenter
                    size: root.innerWidth / root.tableWidth
                    onPositionChanged: root.tableShift = position * root.tableWidth
                    contentItem: Rectangle {
                        implicitHeight: 6
                        radius: 3
                        color: MwTheme.pal.borderStrong
                    }
                }
            }
        }
    }
    // qmllint enable unqualified compiler
}
