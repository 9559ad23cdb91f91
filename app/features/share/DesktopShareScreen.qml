import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Common
import Marrowin.Features.Share

// The desktop share page: one device, one friend, three steps side by side.
// The shell gives the device and the friend and closes the page on `done`.
Item {
    id: root
    objectName: "DesktopShareScreen"
    property string deviceId
    property var friendId: null
    property PruvelStore store: PruvelScope.store
    readonly property alias model: share
    // After a successful send, or back through the breadcrumb.
    signal done()

    DesktopShareScreenModel {
        id: share
        objectName: "shareModel"
        store: root.store
        deviceId: root.deviceId
        friendId: root.friendId
        onCloseRequested: root.done()
    }
    Component.onCompleted: share.load()

    DesktopPage {
        anchors.fill: parent

        Row {
            spacing: 8
            MwLink {
                objectName: "shareBreadcrumbDevices"
                text: ShareTexts.shareMyDevices
                onTapped: root.done()
            }
            MwText {
                anchors.verticalCenter: parent.verticalCenter
                text: "/"
                textFormat: Text.PlainText
                font: MwTheme.body(13)
                color: MwTheme.pal.textMuted
            }
            LtrText {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, 300)
                text: share.deviceName
                font: MwTheme.body(13)
                color: MwTheme.pal.textMuted
            }
            MwText {
                anchors.verticalCenter: parent.verticalCenter
                text: "/"
                textFormat: Text.PlainText
                font: MwTheme.body(13)
                color: MwTheme.pal.textMuted
            }
            MwText {
                anchors.verticalCenter: parent.verticalCenter
                text: ShareTexts.shareCrumb
                textFormat: Text.PlainText
                font: MwTheme.body(13, 600)
                color: MwTheme.pal.text
            }
        }

        LoadingBlock {
            visible: !share.ready && !share.failed
            width: parent.width
        }
        ErrorBanner {
            objectName: "shareLoadError"
            visible: share.failed
            width: parent.width
            message: share.errorText
            retryable: true
            onRetry: share.load()
        }

        PageTitle {
            objectName: "shareTitle"
            visible: share.ready
            width: parent.width
            size: 28
            text: share.title
        }

        FlexWrap {
            visible: share.ready
            width: parent.width
            gap: 20
            topAligned: true
            FlexItem {
                flex: 1
                minWidth: 250
                ShareFriendCard { width: parent.width; model: share }
            }
            FlexItem {
                flex: 2
                minWidth: 420
                ShareWhatColumn { width: parent.width; model: share }
            }
            FlexItem {
                flex: 1.2
                minWidth: 300
                ShareLimitsColumn { width: parent.width; model: share }
            }
        }
    }
}
