pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Navigation
import Marrowin.Features.Common
import Marrowin.Features.Share

// The phone share sheet: one device to one friend, opened by the phone
// shell with the device and an optional friend. Closes itself after a send.
Rectangle {
    id: sheet
    objectName: "MobileShareSheet"
    property string deviceId: RouteView.argument("deviceId")
    property var friendId: RouteView.argument("friendId")
    property PruvelStore store: PruvelScope.store
    readonly property alias model: share

    width: parent ? parent.width : 430
    height: Math.min(0.9 * (Window.height > 0 ? Window.height : 900), 690)
    color: MwTheme.pal.surface
    radius: 26
    Accessible.role: Accessible.Dialog
    Accessible.name: share.title

    // Square the bottom corners and draw the top border line.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: sheet.radius
        color: MwTheme.pal.surface
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: sheet.radius
        anchors.rightMargin: sheet.radius
        height: 1
        color: MwTheme.pal.border
    }
    MouseArea { anchors.fill: parent }

    MobileShareSheetModel {
        id: share
        objectName: "sheetModel"
        store: sheet.store
        deviceId: sheet.deviceId
        friendId: sheet.friendId
        onCloseRequested: result => RouteView.close(result)
    }
    Component.onCompleted: share.load()

    Rectangle {
        id: handle
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        width: 40
        height: 5
        radius: 2.5
        color: MwTheme.pal.borderStrong
    }

    Item {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 12
        y: 24
        height: 44
        MwText {
            anchors.left: parent.left
            anchors.right: closeButton.left
            anchors.verticalCenter: parent.verticalCenter
            text: share.title
            textFormat: Text.PlainText
            font: MwTheme.displayIn(MwTheme.rtl, 22)
            color: MwTheme.pal.text
            elide: Text.ElideRight
        }
        MwIconButton {
            id: closeButton
            objectName: "shareSheetClose"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            icon: "close"
            label: ShareTexts.shareClose
            onTapped: RouteView.close()
        }
    }

    Flickable {
        id: body
        anchors.top: header.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        contentWidth: width
        contentHeight: content.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        LoadingBlock {
            visible: !share.ready && !share.failed
            width: parent.width
        }
        ErrorBanner {
            visible: share.failed
            width: parent.width
            message: share.errorText
            retryable: true
            onRetry: share.load()
        }

        Column {
            id: content
            visible: share.ready
            width: body.width
            spacing: 12

            Flickable {
                id: strip
                objectName: "shareBubbles"
                width: parent.width
                height: 84
                contentWidth: Math.max(bubbles.implicitWidth, width)
                flickableDirection: Flickable.HorizontalFlick
                clip: true
                // The strip starts at the reading start: in Arabic the first
                // friend stands at the right and the strip opens scrolled there.
                readonly property bool rtl: MwTheme.rtl
                function toStart() { contentX = rtl ? Math.max(0, contentWidth - width) : 0 }
                onWidthChanged: toStart()
                onContentWidthChanged: toStart()
                onRtlChanged: toStart()
                Component.onCompleted: toStart()
                Row {
                    id: bubbles
                    width: strip.contentWidth
                    spacing: 10
                    Repeater {
                        model: share.friendBubbles
                        delegate: MwPressable {
                            id: bubble
                            required property string key
                            required property string name
                            required property int avatar
                            required property bool chosen
                            objectName: "shareBubble_" + bubble.key
                            width: 64
                            minimumHeight: 80
                            button: true
                            inMutuallyExclusiveGroup: true
                            selected: bubble.chosen
                            semanticsLabel: bubble.name
                            excludeSemantics: true
                            onTapped: share.chooseFriend(bubble.key)
                            Column {
                                width: 64
                                spacing: 6
                                MwAvatar {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    name: bubble.name
                                    avatarNumber: bubble.avatar
                                    size: 48
                                    fontSize: 17
                                    highlight: bubble.chosen
                                }
                                MwText {
                                    width: 64
                                    horizontalAlignment: Text.AlignHCenter
                                    text: bubble.name
                                    textFormat: Text.PlainText
                                    font: MwTheme.body(12, bubble.chosen ? 600 : 400)
                                    color: bubble.chosen ? MwTheme.pal.text : MwTheme.pal.textMuted
                                    elide: Text.ElideRight
                                }
                            }
                        }
                    }
                    MwPressable {
                        id: invite
                        objectName: "shareInvite"
                        width: 64
                        minimumHeight: 80
                        button: true
                        semanticsLabel: ShareTexts.shareInvite
                        excludeSemantics: true
                        onTapped: share.invite()
                        Column {
                            width: 64
                            spacing: 6
                            DashedBorder {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 48
                                height: 48
                                radius: 24
                                Item {
                                    width: 48
                                    height: 48
                                    MwIcon { anchors.centerIn: parent; icon: "plus"; size: 20 }
                                }
                            }
                            MwText {
                                width: 64
                                horizontalAlignment: Text.AlignHCenter
                                text: ShareTexts.shareInvite
                                textFormat: Text.PlainText
                                font: MwTheme.body(12)
                                color: MwTheme.pal.textMuted
                            }
                        }
                    }
                }
            }

            ShareToggleRow {
                objectName: "shareDeviceRow"
                width: parent.width
                title: ShareTexts.shareDeviceItself
                subtitle: share.deviceSubtitle
                mono: share.deviceSubtitleMono
                value: share.includeDevice
                onChangedTo: value => share.setIncludeDevice(value)
            }
            ShareToggleRow {
                objectName: "shareLanRow"
                width: parent.width
                title: ShareTexts.shareLanTitle
                subtitle: share.lanSubtitle
                value: share.lanEffective
                enabledRow: share.subnetRole
                subtitleTappable: share.subnetRole
                onChangedTo: value => share.setLanOn(value)
                onSubtitleTapped: share.pickLan()
            }
            ShareToggleRow {
                objectName: "shareExitRow"
                width: parent.width
                title: ShareTexts.shareUseExit
                subtitle: share.exitSubtitle
                value: share.exitEffective
                enabledRow: share.exitAllowed
                onChangedTo: value => share.setIncludeExit(value)
            }

            MwText {
                objectName: "shareSheetDurationLabel"
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: ShareTexts.shareDuration
                textFormat: Text.PlainText
                font: MwTheme.body(12, 600)
                color: MwTheme.pal.textMuted
            }
            MwSegmented {
                objectName: "shareSheetDuration"
                width: parent.width
                expand: true
                segmentedStyle: SegmentStyle.NeutralStrong
                controlHeight: 40
                segments: share.durationSegments
                selected: share.duration
                semanticsLabel: ShareTexts.shareDuration
                onPicked: value => share.setDuration(value)
            }

            MwPressable {
                id: capRow
                objectName: "shareCapRow"
                fillWidth: true
                width: parent.width
                minimumHeight: 48
                interactive: share.exitEffective
                button: true
                semanticsLabel: ShareTexts.shareExitDataCap
                excludeSemantics: true
                opacity: share.exitEffective ? 1 : 0.5
                onTapped: share.pickCap()
                Item {
                    implicitHeight: 48
                    MwText {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: ShareTexts.shareExitDataCap
                        textFormat: Text.PlainText
                        font: MwTheme.body(14)
                        color: MwTheme.pal.text
                    }
                    Rectangle {
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: capText.implicitWidth + 20
                        height: 30
                        radius: 8
                        color: MwTheme.pal.surfaceInset
                        MwText {
                            id: capText
                            anchors.centerIn: parent
                            text: share.capValue
                            textFormat: Text.PlainText
                            font: MwTheme.mono(13)
                            color: MwTheme.pal.text
                        }
                    }
                }
            }

            Row {
                width: parent.width
                spacing: 10
                MwIcon { icon: "eyeOff"; size: 18; color: MwTheme.pal.cyanText }
                MwText {
                    objectName: "shareSheetNote"
                    width: parent.width - 28
                    text: share.invisibleNote
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                    font: MwTheme.body(13)
                    color: MwTheme.pal.textMuted
                    wrapMode: Text.Wrap
                }
            }

            Item { width: 1; height: Math.max(8, body.height - 32 - content.fixedHeight) }

            MwButton {
                objectName: "shareSheetSend"
                width: parent.width
                expand: true
                kind: ButtonKind.Primary
                buttonHeight: 52
                fontSize: 16
                fontWeight: 700
                label: share.sendLabel
                loading: share.busy
                interactive: share.canSend || share.busy
                onTapped: share.send()
            }
            // Everything above the spacer and the button, so the button
            // stands at the bottom when the content is short.
            readonly property real fixedHeight: 84 + 3 * 72 + 30 + 52 + 60 + 40 + 52 + 9 * 12
        }
    }
}
