import QtQuick
import QtQuick.Window
import Marrowin.Features.Shell
import Marrowin.Core
import Marrowin.Navigation
import Marrowin.Ui

// The desktop sidebar: 240 px with labels and this device's card, or the
// 72 px rail, the two contents cross-fading while it moves.
Rectangle {
    id: bar
    objectName: "sidebar"
    // A Dest, as the shell has it.
    property int destination: Dest.Devices
    readonly property alias model: sidebar
    signal navigate(int dest)
    signal notificationsRequested()

    width: sidebar.sidebarWidth
    color: MwTheme.pal.chrome
    clip: true
    Accessible.role: Accessible.Grouping
    Accessible.ignored: !visible
    Accessible.name: sidebar.mainLabel

    SidebarModel {
        id: sidebar
        controller: AppScope.controller
        store: PruvelScope.store
        destination: bar.destination
    }

    Rectangle {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 1
        color: MwTheme.pal.divider
    }

    // Folding takes away the part the focus may be in: the focus goes on to
    // the fold button of the part that comes (from Collapse to Expand and
    // back), not to the window's start.
    readonly property bool railShown: sidebar.railInteractive
    readonly property bool expandedShown: sidebar.expandedInteractive
    // Each part's fold button, as its Loader builds it.
    property Item collapseButton: null
    property Item expandButton: null
    // Once the part that comes is built.
    onRailShownChanged: if (railShown) handOver.begin(expandedPart, false)
    onExpandedShownChanged: if (expandedShown) handOver.begin(railPart, true)
    Timer {
        id: handOver
        property Item from: null
        property bool toExpanded: false
        function begin(part: Item, expanded: bool) {
            from = part
            toExpanded = expanded
            restart()
        }
        interval: 0
        onTriggered: bar.handFocus(from, toExpanded)
    }
    function handFocus(from: Item, toExpanded: bool) {
        // The part may be gone already, and the focus fallen back to a
        // scope around the sidebar.
        var focused = bar.Window.activeFocusItem
        var inside = false
        for (var at = focused; at && !inside; at = at.parent)
            inside = at === from
        for (var up = bar.parent; up && !inside; up = up.parent)
            inside = up === focused
        var to = toExpanded ? bar.collapseButton : bar.expandButton
        if (inside && to) to.forceActiveFocus(Qt.TabFocusReason)
    }

    Loader {
        id: expandedPart
        objectName: "expandedSidebar"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 239
        active: sidebar.expandedBuilt
        opacity: sidebar.expandedOpacity
        enabled: sidebar.expandedInteractive
        sourceComponent: expanded
    }
    Loader {
        id: railPart
        objectName: "rail"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 71
        active: sidebar.railBuilt
        opacity: sidebar.railOpacity
        enabled: sidebar.railInteractive
        sourceComponent: rail
    }

    // The Loader creates this in a context of its own, where the linter
    // of Qt 6.4 cannot see the ids of this file.
    // qmllint disable unqualified compiler
    Component {
        id: expanded
        Flickable {
            id: expandedFlick
            Component.onCompleted: bar.collapseButton = collapse
            contentHeight: Math.max(height, column.implicitHeight + card.height + 32)
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column
                x: 12
                y: 14
                width: parent.width - 24
                spacing: 2

                Item {
                    width: parent.width
                    height: 44
                    PruvelLogo {
                        id: logo
                        anchors.left: parent.left
                        anchors.leftMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        size: 26
                        semanticsLabel: sidebar.productName
                    }
                    MwText {
                        objectName: "productName"
                        anchors.left: logo.right
                        anchors.leftMargin: 10
                        // The bell's box stands inside its button, so the
                        // name may run up to the button.
                        anchors.right: bell.left
                        anchors.verticalCenter: parent.verticalCenter
                        // A left-to-right name, at the start edge in either
                        // language (the alignment mirrors with the layout).
                        horizontalAlignment: Text.AlignLeft
                        text: sidebar.productName
                        textFormat: Text.PlainText
                        font: MwTheme.displayIn(MwTheme.rtl, 17)
                        color: MwTheme.pal.text
                        maximumLineCount: 1
                        clip: true
                        // The logo beside it is read as the name.
                        readonly property bool excludeSemantics: true
                        Accessible.ignored: true
                    }
                    MwIconButton {
                        id: bell
                        objectName: "bellButton"
                        anchors.right: collapse.left
                        anchors.verticalCenter: parent.verticalCenter
                        icon: "bell"
                        label: sidebar.notificationsLabel
                        count: sidebar.unread
                        boxSize: 36
                        iconSize: 18
                        onTapped: bar.notificationsRequested()
                    }
                    MwIconButton {
                        id: collapse
                        objectName: "collapseButton"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        icon: "sidebar"
                        label: sidebar.collapseLabel
                        boxSize: 36
                        iconSize: 18
                        onTapped: sidebar.toggle()
                    }
                }
                Item { width: 1; height: 12 }
                Repeater {
                    model: sidebar.entries
                    delegate: NavItem {
                        id: navItem
                        width: column.width
                        onTapped: bar.navigate(navItem.dest)
                    }
                }
            }
            ThisDeviceCard {
                id: card
                x: 12
                width: parent.width - 24
                y: expandedFlick.contentHeight - height - 14
                model: sidebar
                onOpenSettings: bar.navigate(6)
            }
        }
    }
    // qmllint enable unqualified compiler

    // The Loader creates this in a context of its own, where the linter
    // of Qt 6.4 cannot see the ids of this file.
    // qmllint disable unqualified compiler
    Component {
        id: rail
        Flickable {
            id: railFlick
            Component.onCompleted: bar.expandButton = expand
            contentHeight: Math.max(height, railColumn.implicitHeight + connect.height + 40)
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: railColumn
                anchors.horizontalCenter: parent.horizontalCenter
                y: 14
                spacing: 6
                MwIconButton {
                    id: expand
                    objectName: "expandButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    icon: "sidebar"
                    label: sidebar.expandLabel
                    onTapped: sidebar.toggle()
                }
                MwIconButton {
                    objectName: "railBellButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    icon: "bell"
                    label: sidebar.notificationsLabel
                    count: sidebar.unread
                    onTapped: bar.notificationsRequested()
                }
                Item { width: 1; height: 6 }
                Repeater {
                    model: sidebar.entries
                    delegate: RailItem {
                        id: railItem
                        anchors.horizontalCenter: parent.horizontalCenter
                        onTapped: bar.navigate(railItem.dest)
                    }
                }
            }
            RailConnect {
                id: connect
                anchors.horizontalCenter: parent.horizontalCenter
                y: railFlick.contentHeight - height - 16
                model: sidebar
            }
        }
    }
    // qmllint enable unqualified compiler
}
