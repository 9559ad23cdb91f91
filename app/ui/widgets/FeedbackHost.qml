import QtQuick
import QtQuick.Window
import Marrowin.Ui

// The messenger above every route: the floating snack message that
// Feedback asks for. Place one over the app's content area.
Item {
    id: host
    anchors.fill: parent
    z: 1000

    property int shownSerial: 0
    property string shownText: ""
    property bool shownError: false
    readonly property real fixedWidth: Feedback.snackWidth(Window.width > 0 ? Window.width : width)

    Component.onCompleted: Feedback.attachMessenger(host)
    Component.onDestruction: Feedback.detachMessenger(host)

    // Without animations the snack appears and leaves at once.
    function fade(ms: int): int { return Motion.animationsAllowed ? ms : 0 }
    function showQueuedSnack() {
        host.shownText = Feedback.snackText
        host.shownError = Feedback.snackError
        host.shownSerial = Feedback.snackSerial
    }

    function sync() {
        if (Feedback.snackShown && Feedback.snackSerial !== shownSerial) {
            swap.restart()
        } else if (!Feedback.snackShown && snack.opacity > 0 && !leave.running) {
            swap.stop()
            leave.restart()
        }
    }
    Connections {
        target: Feedback
        function onChanged() { host.sync() }
    }

    Rectangle {
        id: snack
        objectName: "snack"
        opacity: 0
        visible: opacity > 0
        width: host.fixedWidth > 0 ? host.fixedWidth : host.width - 30
        height: snackRow.implicitHeight + 28
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10 + Feedback.snackLift
        radius: 12
        color: MwTheme.pal.surfaceInset
        border.width: 1
        border.color: MwTheme.pal.borderStrong

        Row {
            id: snackRow
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: snack.width - 32
            spacing: 10
            MwIcon {
                visible: host.shownError
                icon: "info"
                size: 18
                color: MwTheme.pal.redText
                anchors.verticalCenter: parent.verticalCenter
            }
            MwText {
                objectName: "snackText"
                width: parent.width - (host.shownError ? 28 : 0)
                text: host.shownText
                // Start-aligned whatever the text; mirrored in right-to-left pages.
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: MwTheme.body(14)
                color: MwTheme.pal.text
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    SequentialAnimation {
        id: swap
        NumberAnimation { target: snack; property: "opacity"; to: 0; duration: snack.opacity > 0 ? host.fade(120) : 0 }
        ScriptAction { script: host.showQueuedSnack() }
        NumberAnimation { target: snack; property: "opacity"; to: 1; duration: host.fade(160) }
        // The snack hides no focused control: what holds it scrolls it up.
        ScriptAction { script: MwKit.keepClear(host.Window.activeFocusItem, snack) }
    }
    NumberAnimation { id: leave; target: snack; property: "opacity"; to: 0; duration: host.fade(160) }
}
