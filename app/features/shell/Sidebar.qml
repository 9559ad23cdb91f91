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
    // Only a fold moves the focus: the sidebar a new shell builds folded
    // (the saved choice) takes nothing.
    property bool built: false
    Component.onCompleted: built = true
    onRailShownChanged: if (railShown && built) handOver.begin(expandedPart, false)
    onExpandedShownChanged: if (expandedShown && built) handOver.begin(railPart, true)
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

    // A Loader's component is not bound in Qt 6.4, so it cannot read this
    // file's ids without the interpreter.
    // qmllint disable unqualified compiler
    Component {
        id: expanded
        ExpandedSidebar {
            model: sidebar
            Component.onCompleted: bar.collapseButton = foldButton
            onNavigate: dest => bar.navigate(dest)
            onNotificationsRequested: bar.notificationsRequested()
        }
    }

    Component {
        id: rail
        RailSidebar {
            model: sidebar
            Component.onCompleted: bar.expandButton = foldButton
            onNavigate: dest => bar.navigate(dest)
            onNotificationsRequested: bar.notificationsRequested()
        }
    }
    // qmllint enable unqualified compiler
}
