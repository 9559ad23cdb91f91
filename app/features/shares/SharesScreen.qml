import QtQuick
import QtQuick.Layouts
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Common
import Marrowin.Features.Shares

// The shares page: "Waiting for you" (bundles to accept or decline),
// "Shared with you" (Leave) and "You’re sharing" by recipient (Stop). The
// desktop form is a page with a header; the phone form a pushed page.
Item {
    id: screen
    // The desktop shell sets it; the phone pushes the page with desktop false.
    property bool desktop: false
    property PruvelStore store: PruvelScope.store
    property alias model: pageModel

    objectName: "SharesScreen"

    SharesScreenModel {
        id: pageModel
        store: screen.store
        desktop: screen.desktop
    }

    component Subtitle: MwText {
        text: SharesTexts.sharesSubtitle
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: MwTheme.body(14)
        color: MwTheme.pal.textMuted
    }

    component SectionTitle: MwText {
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font: MwTheme.displayIn(MwTheme.rtl, 16, 700)
        color: MwTheme.pal.text
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    component KindTile: Rectangle {
        id: tile
        property string icon
        width: 36
        height: 36
        radius: 10
        color: MwTheme.pal.surfaceInset
        MwIcon {
            anchors.centerIn: parent
            icon: tile.icon
            size: 18
            color: MwTheme.pal.cyanText
        }
    }

    component ShareRow: Item {
        property SharesScreenModel page
        id: shareRow
        required property string shareId
        required property string icon
        required property string title
        required property string detail
        required property bool pending
        required property string line
        property bool incoming: false
        objectName: "shareRow_" + shareId
        implicitHeight: 64
        RowLayout {
            anchors.fill: parent
            spacing: 12
            KindTile { icon: shareRow.icon }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                // The title, then the chip right after it: the title takes
                // its own width and elides only past the room the chip leaves.
                Item {
                    Layout.fillWidth: true
                    implicitHeight: Math.max(titleText.implicitHeight, pendingChip.implicitHeight)
                    MwText {
                        id: titleText
                        objectName: "shareTitle"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: {
                            var room = parent.width - (pendingChip.visible ? pendingChip.width + 8 : 0)
                            return Math.max(Math.min(implicitWidth, room), 40)
                        }
                        text: shareRow.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(14, 600)
                        color: MwTheme.pal.text
                    }
                    StatusChip {
                        id: pendingChip
                        objectName: "pendingChip"
                        anchors.left: titleText.right
                        anchors.leftMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        visible: shareRow.pending
                        text: SharesTexts.sharesPending
                        tone: Tone.Amber
                        size: ChipSize.Xs
                    }
                }
                MwText {
                    objectName: "shareDetail"
                    Layout.fillWidth: true
                    text: shareRow.detail
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    font: MwTheme.mono(12)
                    color: MwTheme.pal.textSoft
                }
                MwText {
                    Layout.fillWidth: true
                    text: shareRow.line
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    font: MwTheme.body(12)
                    color: MwTheme.pal.textMuted
                }
            }
            MwButton {
                objectName: shareRow.incoming ? "leave" : "stop"
                kind: ButtonKind.Danger
                buttonHeight: 34
                fontSize: 13
                label: shareRow.incoming ? SharesTexts.sharesLeave : SharesTexts.sharesStop
                loading: shareRow.page.busy && shareRow.page.isBusy("revoke", shareRow.shareId)
                enabled: !shareRow.page.busy
                onTapped: shareRow.page.revoke(shareRow.shareId)
            }
        }
    }

    component Hairline: Rectangle {
        height: 1
        color: MwTheme.pal.divider
    }

    component BundleCard: MwCard {
        id: bundle
        property SharesScreenModel page
        property Item heading
        required property string key
        required property string name
        required property int avatar
        required property string title
        required property string line
        required property var items
        objectName: "bundle_" + key
        width: parent ? parent.width : 0
        borderColor: MwTheme.pal.cyan
        Column {
            width: parent.width
            spacing: 12
            RowLayout {
                width: parent.width
                spacing: 12
                MwAvatar { name: bundle.name; avatarNumber: bundle.avatar; size: 40 }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    MwText {
                        objectName: "bundleTitle"
                        Layout.fillWidth: true
                        text: bundle.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(15, 600)
                        color: MwTheme.pal.text
                    }
                    MwText {
                        Layout.fillWidth: true
                        text: bundle.line
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(12)
                        color: MwTheme.pal.textMuted
                    }
                }
            }
            Repeater {
                model: bundle.items
                delegate: RowLayout {
                    id: item
                    required property bundleItem modelData
                    width: parent ? parent.width : 0
                    spacing: 10
                    MwIcon { icon: item.modelData.icon; size: 16; color: MwTheme.pal.cyanText }
                    MwText {
                        text: item.modelData.title
                        textFormat: Text.PlainText
                        font: MwTheme.body(13, 600)
                        color: MwTheme.pal.text
                    }
                    MwText {
                        Layout.fillWidth: true
                        text: item.modelData.detail
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.mono(12)
                        color: MwTheme.pal.textSoft
                    }
                }
            }
            MwAcceptDecline {
                width: parent.width
                heading: bundle.heading
                acceptName: "acceptBundle"
                declineName: "declineBundle"
                acceptLabel: SharesTexts.sharesAccept
                declineLabel: SharesTexts.sharesDecline
                busy: bundle.page.busy
                acceptLoading: bundle.page.isBusy("accept", bundle.key)
                declineLoading: bundle.page.isBusy("decline", bundle.key)
                onAccepted: bundle.page.acceptBundle(bundle.key)
                onDeclined: bundle.page.declineBundle(bundle.key)
            }
        }
    }

    component IncomingRow: Column {
        id: inRow
        property SharesScreenModel page
        required property int index
        required property string key
        required property string icon
        required property string title
        required property string detail
        required property bool pending
        required property string line
        width: parent ? parent.width : 0
        Hairline { width: parent.width; visible: inRow.index > 0 }
        ShareRow {
            page: inRow.page
            width: parent.width
            incoming: true
            shareId: inRow.key
            icon: inRow.icon
            title: inRow.title
            detail: inRow.detail
            pending: inRow.pending
            line: inRow.line
        }
    }

    component OutgoingRow: Column {
        id: outRow
        property SharesScreenModel page
        required property shareEntry modelData
        width: parent ? parent.width : 0
        Hairline { width: parent.width }
        ShareRow {
            page: outRow.page
            width: parent.width
            shareId: outRow.modelData.id
            icon: outRow.modelData.icon
            title: outRow.modelData.title
            detail: outRow.modelData.detail
            pending: outRow.modelData.pending
            line: outRow.modelData.line
        }
    }

    component Sections: Column {
        id: sectionsRoot
        property SharesScreenModel page
        spacing: 24
        Column {
            objectName: "waitingSection"
            width: parent.width
            spacing: 12
            visible: sectionsRoot.page.hasBundles
            Accessible.role: Accessible.Grouping
            Accessible.ignored: !visible
            Accessible.name: SharesTexts.sharesWaiting
            SectionTitle { id: waitingTitle; width: parent.width; text: SharesTexts.sharesWaiting }
            Repeater {
                model: sectionsRoot.page.bundles
                // Its components are not bound in a Loader's context (Qt 6.4).
                // The section goes with its last bundle.
                delegate: BundleCard { page: sectionsRoot.page; heading: sectionsRoot.page.bundles.count > 1 ? waitingTitle : withYouTitle } // qmllint disable unqualified compiler
            }
        }
        Column {
            objectName: "withYouSection"
            width: parent.width
            spacing: 12
            Accessible.role: Accessible.Grouping
            Accessible.ignored: !visible
            Accessible.name: SharesTexts.sharesWithYou
            SectionTitle { id: withYouTitle; objectName: "withYouTitle"; width: parent.width; text: SharesTexts.sharesWithYou }
            MwCard {
                width: parent.width
                Column {
                    width: parent.width
                    EmptyNote {
                        objectName: "nothingWithYou"
                        width: parent.width
                        visible: sectionsRoot.page.noIncoming
                        icon: "inbox"
                        text: SharesTexts.sharesNothingWithYou
                    }
                    Repeater {
                        model: sectionsRoot.page.incoming
                        // Its components are not bound in a Loader's context (Qt 6.4).
                        delegate: IncomingRow { page: sectionsRoot.page } // qmllint disable unqualified compiler
                    }
                }
            }
        }
        Column {
            objectName: "sharingSection"
            width: parent.width
            spacing: 12
            Accessible.role: Accessible.Grouping
            Accessible.ignored: !visible
            Accessible.name: SharesTexts.sharesYoureSharing
            SectionTitle { width: parent.width; text: SharesTexts.sharesYoureSharing }
            MwCard {
                width: parent.width
                visible: sectionsRoot.page.noOutgoing
                EmptyNote {
                    objectName: "notSharing"
                    width: parent.width
                    icon: "share"
                    text: SharesTexts.sharesNotSharing
                }
            }
            Repeater {
                model: sectionsRoot.page.groups
                delegate: MwCard {
                    id: group
                    required property string key
                    required property string name
                    required property int avatar
                    required property var shares
                    objectName: "group_" + key
                    width: parent ? parent.width : 0
                    Column {
                        width: parent.width
                        spacing: 8
                        RowLayout {
                            width: parent.width
                            spacing: 10
                            MwAvatar { name: group.name; avatarNumber: group.avatar; size: 32 }
                            MwText {
                                Layout.fillWidth: true
                                text: group.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                font: MwTheme.body(15, 600)
                                color: MwTheme.pal.text
                            }
                        }
                        Repeater {
                            model: group.shares
                            // Its components are not bound in a Loader's context (Qt 6.4).
                            delegate: OutgoingRow { page: sectionsRoot.page } // qmllint disable unqualified compiler
                        }
                    }
                }
            }
        }
    }

    component DesktopForm: DesktopPage {
        id: desktopFormRoot
        property SharesScreenModel page
        PageHeader {
            title: SharesTexts.sharesTitle
            subtitle: Subtitle { width: parent ? parent.width : 0 }
        }
        Item {
            visible: desktopFormRoot.page.showLoading
            implicitHeight: loading.implicitHeight
            LoadingBlock { id: loading; anchors.horizontalCenter: parent.horizontalCenter }
        }
        Sections { page: desktopFormRoot.page; visible: !desktopFormRoot.page.showLoading }
    }

    component PhoneForm: MobilePage {
        id: phoneFormRoot
        property SharesScreenModel page
        property PruvelStore store
        title: SharesTexts.sharesTitle
        gap: 16
        refreshable: true
        refreshing: phoneFormRoot.store !== null && phoneFormRoot.store.refreshing
        onRefresh: phoneFormRoot.page.refresh()
        Subtitle { width: parent.width }
        Sections { page: phoneFormRoot.page; width: parent.width }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: screen.desktop ? desktopForm : phoneForm
    }

    // A Loader's component is not bound in Qt 6.4, so it cannot read this
    // file's ids without the interpreter.
    Component { id: desktopForm; DesktopForm { page: pageModel } } // qmllint disable unqualified compiler

    Component { id: phoneForm; PhoneForm { page: pageModel; store: screen.store } } // qmllint disable unqualified compiler
}
