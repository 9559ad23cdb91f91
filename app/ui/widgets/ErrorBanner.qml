import QtQuick
import QtQuick.Layouts
import Marrowin.Ui

// A red banner where a page failed to load; `retryable` adds a retry button
// that emits `retry()`.
Rectangle {
    id: banner
    property string message
    property bool retryable: false
    signal retry()

    radius: 12
    color: MwTheme.alpha(MwTheme.pal.red, 0.1)
    border.width: 1
    border.color: MwTheme.pal.redBorder
    implicitWidth: row.implicitWidth + 20
    implicitHeight: Math.max(row.implicitHeight, 36) + 8

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 6
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        spacing: 10
        MwIcon {
            icon: "info"
            size: 18
            color: MwTheme.pal.redText
        }
        MwText {
            objectName: "bannerMessage"
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            text: banner.message
            // Start-aligned whatever the text; mirrored in right-to-left pages.
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: MwTheme.body(13)
            color: MwTheme.pal.redText
        }
        MwButton {
            objectName: "bannerRetry"
            visible: banner.retryable
            kind: ButtonKind.Ghost
            label: Feedback.retryLabel
            buttonHeight: 36
            fontSize: 13
            onTapped: banner.retry()
        }
    }
}
