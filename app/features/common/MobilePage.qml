import QtQuick
import Marrowin.Ui
import Marrowin.Navigation // qmllint disable unused-imports
import Marrowin.Features.Common

// The scaffold of every phone page pushed above the tabs: a header with the
// back button, the title (or the name of the page the user came from) and an
// action; a body that always scrolls, with pull-to-refresh when the page can
// refresh; and an optional bottom bar.
Rectangle {
    id: page
    default property alias content: body.data
    property string title: ""
    property string backLabel: ""
    property color backLabelColor: MwTheme.pal.textMuted
    property Component action: null
    property Component bottomBar: null
    property real gap: 12
    // A page that is text to read (the licences): Tab stops at the body,
    // which opens focused and shows its ring; its keys scroll the text.
    property bool bodyStop: false
    // With `refreshable`, a pull past the top emits refresh(); the page shows
    // progress while `refreshing`.
    property bool refreshable: false
    property bool refreshing: false
    signal refresh()

    // The route host slides and fades the page in and out.
    objectName: "mobilePage"
    color: MwTheme.pal.bg
    // Escape leaves the page as Back does. The scroll keys that the
    // header's controls leave scroll the body, so the text of a page whose
    // only control is Back (the licences) reads by keyboard too.
    Keys.onEscapePressed: page.RouteView.close()
    Keys.onPressed: event => {
        if (event.modifiers === Qt.NoModifier) event.accepted = MwKit.scrollByKey(scroller, event.key)
    }

    MobilePageHeader {
        id: header
        title: page.title
        backLabel: page.backLabel
        backLabelColor: page.backLabelColor
        Loader { sourceComponent: page.action }
    }

    Flickable {
        id: scroller
        objectName: "pageBody"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.bottom: bottomLoader.top
        clip: true
        activeFocusOnTab: page.bodyStop
        focus: page.bodyStop
        Accessible.role: page.bodyStop ? Accessible.Pane : Accessible.NoRole
        Accessible.name: page.bodyStop ? page.title : ""
        Accessible.ignored: !visible
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragOverBounds
        contentHeight: Math.max(body.implicitHeight + page.gap * 2, height + 1)
        onDragEnded: if (page.refreshable && contentY < -64) page.refresh()

        MwSpinner {
            objectName: "refreshIndicator"
            anchors.horizontalCenter: parent.horizontalCenter
            y: -height - 12
            visible: page.refreshable && (page.refreshing || scroller.contentY < -8)
        }
        // The focus ring layer draws the body's ring round its visible part.
        MwFocusRing {
            target: scroller
        }
        Column {
            id: body
            x: 16
            y: page.gap
            width: scroller.width - 32
            spacing: page.gap
        }
    }

    Loader {
        id: bottomLoader
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        sourceComponent: page.bottomBar
        height: item ? (item as Item).implicitHeight : 0
    }
}
