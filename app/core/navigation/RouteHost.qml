pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Marrowin.Ui
import Marrowin.Navigation

// The app's navigator on screen: every route of the one RouteStack, the
// first (Home, given as `home`) at the bottom. Pages fill the host; dialogs
// stand centred over a barrier, sheets at the bottom over a barrier; a panel
// places itself over its own barrier. A tap on a barrier or Escape closes
// the top dialog, sheet or panel (with no result). Place it inside the
// window frame's content area, under FeedbackHost. Its stack is the
// Navigator's while it lives.
Item {
    id: host
    // The first route's view: the shells or the sign-in screen.
    property Component home
    readonly property RouteStack stack: routes.stack
    readonly property int depth: routes.count

    RouteHostModel {
        id: routes
        holdLeavingPages: Motion.animationsAllowed
    }

    Repeater {
        model: routes
        delegate: RouteFrame {
            id: frame
            required property double routeNumber
            required property int routeKind
            required property string routeName
            required property url routeSource
            required property var routeArguments
            required property color routeBarrier
            required property bool routeOnTop
            required property bool routeLeaving
            required property bool routeCovered
            required property int index
            readonly property bool onTop: frame.routeOnTop
            readonly property bool leaving: frame.routeLeaving
            readonly property int position: frame.index
            // A pushed page slides in from a quarter of its width on the
            // reading-end side while it fades in, and leaves the same way.
            readonly property bool slides: kind === Routes.Page && position > 0
            property real shift: 0
            // Each route draws over the ones below it: to the layout check
            // it is a layer of its own, whose items may lie over theirs.
            readonly property bool layoutLayer: true

            objectName: "route_" + routeName
            width: host.width
            height: host.height
            stack: routes.stack
            routeId: frame.routeNumber
            kind: frame.routeKind
            arguments: frame.routeArguments
            focus: onTop
            // An open dialog, sheet or panel holds the keyboard: Tab stays
            // inside it.
            focusLayer: kind !== Routes.Page
            // A page covered by a page is out of the keyboard's way; the
            // frame gives the focus back to its control once uncovered.
            covered: frame.routeCovered
            enabled: !leaving && !covered
            // Once the page over it has come in, a covered route is hidden:
            // what it animates (a glow, a spinner) stops drawing where no
            // one sees it. It shows again as soon as the cover starts to go.
            property bool underCover: false
            visible: !underCover
            onCoveredChanged: {
                coverIn.stop()
                if (covered) coverIn.start()
                else underCover = false
            }
            opacity: 1
            transform: Translate { x: frame.shift }
            Component.onCompleted: if (slides && Motion.animationsAllowed) enter.start()
            // A page popped while it still comes in leaves from where it is.
            onLeavingChanged: if (leaving) { enter.stop(); leave.start() }

            ParallelAnimation {
                id: enter
                NumberAnimation {
                    target: frame; property: "shift"; duration: PageTransition.pushMs
                    easing.type: Easing.OutCubic
                    from: PageTransition.startOffset(frame.width, MwTheme.rtl); to: 0
                }
                NumberAnimation {
                    target: frame; property: "opacity"; duration: PageTransition.pushMs
                    easing.type: Easing.OutCubic
                    from: 0; to: 1
                }
            }
            SequentialAnimation {
                id: leave
                ParallelAnimation {
                    NumberAnimation {
                        // The push's curve played backwards.
                        target: frame; property: "shift"; duration: PageTransition.popMs
                        easing.type: Easing.InCubic
                        to: PageTransition.startOffset(frame.width, MwTheme.rtl)
                    }
                    NumberAnimation {
                        target: frame; property: "opacity"; duration: PageTransition.popMs
                        easing.type: Easing.InCubic
                        to: 0
                    }
                }
                ScriptAction { script: routes.releaseNumber(frame.routeId) }
            }
            Keys.onEscapePressed: routes.dismissTop()
            // A route built under a dialog (a change of layout puts a page
            // there) gets its first control once it is on top.
            onOnTopChanged: if (onTop && position > 0 && view.status === Loader.Ready)
                                firstFocus.start()

            Timer {
                id: coverIn
                interval: Motion.animationsAllowed ? PageTransition.pushMs : 0
                onTriggered: frame.underCover = frame.covered
            }

            // A route opens with the keyboard on its first control, unless
            // its view put it on one of its own (an autofocused field).
            Timer {
                id: firstFocus
                interval: 0
                onTriggered: {
                    var item = view.item as Item
                    if (!item || !frame.onTop || frame.leaving) return
                    var focused = frame.Window.activeFocusItem
                    for (var at = focused === item ? null : focused; at; at = at.parent)
                        if (at === item) return
                    MwKit.focusFirstStop(item)
                }
            }

            // A route takes the hover and the presses of what it covers, so
            // a control under a dialog or a pushed page is not hovered (its
            // tooltip goes) and a tap on a bare part of the page does not
            // reach it.
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.AllButtons
            }

            Rectangle {
                objectName: "routeBarrier"
                anchors.fill: parent
                visible: frame.kind !== Routes.Page
                color: frame.routeBarrier.a > 0 ? frame.routeBarrier : MwTheme.pal.barrier
                MouseArea {
                    anchors.fill: parent
                    enabled: frame.onTop
                    onClicked: frame.close()
                }
            }

            Loader {
                id: view
                focus: true
                width: frame.kind === Routes.Dialog ? undefined : parent.width
                height: frame.kind === Routes.Page || frame.kind === Routes.Panel
                        ? parent.height : undefined
                anchors.centerIn: frame.kind === Routes.Dialog ? parent : undefined
                anchors.bottom: frame.kind === Routes.Sheet ? parent.bottom : undefined
                Component.onCompleted: {
                    if (frame.position === 0)
                        sourceComponent = host.home
                    else
                        source = frame.routeSource
                }
                onLoaded: if (frame.position > 0) firstFocus.start()
                onStatusChanged: {
                    if (status === Loader.Error)
                        console.warn("route host: the view of " + frame.routeName + " did not load")
                }
            }
        }
    }
}
