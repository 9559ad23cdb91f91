import QtQuick
import QtQuick.Layouts
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Common
import Marrowin.Features.Dns

// The DNS screen: the user's settings card and friends' suggestions. The
// desktop form puts them side by side when both fit; the phone form is a
// pushed page. DnsPageModel decides; the Edit and "Pick a friend" dialogs
// show while the model says so.
Item {
    id: screen
    // The desktop shell sets it; the phone pushes the page with desktop false.
    property bool desktop: false
    property PruvelStore store: PruvelScope.store
    property alias model: pageModel

    objectName: "DnsScreen"

    DnsPageModel {
        id: pageModel
        store: screen.store
        desktop: screen.desktop
    }

    component Subtitle: Text {
        text: AppLanguage.l10n.dnsSubtitle
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: MwTheme.body(14)
        color: MwTheme.pal.textMuted
    }

    component ValueGroup: Column {
        id: group
        property string label
        property var values: []
        spacing: 8
        Text {
            width: parent.width
            text: group.label
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: MwTheme.body(12, 500)
            color: MwTheme.pal.textMuted
        }
        Text {
            visible: group.values.length === 0
            text: AppLanguage.l10n.dnsNone
            textFormat: Text.PlainText
            font: MwTheme.body(13)
            color: MwTheme.pal.textMuted
        }
        Flow {
            width: parent.width
            spacing: 6
            visible: group.values.length > 0
            Repeater {
                model: group.values
                delegate: MwTag {
                    required property string modelData
                    text: modelData
                    mono: true
                    ltr: true
                }
            }
        }
    }

    component ConfigCard: MwCard {
        id: configCardRoot
        property DnsPageModel page
        objectName: "dnsConfigCard"
        semanticsLabel: AppLanguage.l10n.dnsYourDns
        Column {
            width: parent.width
            spacing: 16
            CardTitle {
                width: parent.width
                text: AppLanguage.l10n.dnsYourDns
                MwButton {
                    objectName: "editDns"
                    kind: ButtonKind.Outline
                    icon: "edit"
                    buttonHeight: 34
                    fontSize: 13
                    label: AppLanguage.l10n.dnsEdit
                    loading: configCardRoot.page.busyKey === "edit"
                    enabled: !configCardRoot.page.busy
                    onTapped: configCardRoot.page.edit()
                }
            }
            MwRow {
                objectName: "meshDnsRow"
                width: parent.width
                color: MwTheme.pal.surfaceInset
                semanticsLabel: AppLanguage.l10n.dnsMeshDns
                rowRole: RowRole.Toggle
                value: configCardRoot.page.magicDns
                interactive: true
                onTapped: configCardRoot.page.toggleMagicDns()
                RowLayout {
                    width: parent.width
                    spacing: 12
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: AppLanguage.l10n.dnsMeshDns
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignLeft
                            font: MwTheme.body(14, 600)
                            color: MwTheme.pal.text
                        }
                        Text {
                            objectName: "meshHint"
                            Layout.fillWidth: true
                            text: configCardRoot.page.meshHint
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            font: MwTheme.body(12)
                            color: MwTheme.pal.textMuted
                        }
                    }
                    MwToggleVisual { value: configCardRoot.page.magicDns }
                }
            }
            ValueGroup {
                width: parent.width
                label: AppLanguage.l10n.dnsNameservers
                values: configCardRoot.page.nameservers
            }
            ValueGroup {
                width: parent.width
                label: AppLanguage.l10n.dnsSearchDomains
                values: configCardRoot.page.searchDomains
            }
            ValueGroup {
                width: parent.width
                label: AppLanguage.l10n.dnsSplitDns
                values: configCardRoot.page.splitDns
            }
            Flow {
                width: parent.width
                spacing: 10
                MwButton {
                    objectName: "restoreDns"
                    visible: configCardRoot.page.backupAvailable
                    kind: ButtonKind.OutlineCyan
                    icon: "refresh"
                    buttonHeight: 38
                    fontSize: 14
                    label: AppLanguage.l10n.dnsRestore
                    loading: configCardRoot.page.busyKey === "restore"
                    enabled: !configCardRoot.page.busy
                    onTapped: configCardRoot.page.restore()
                }
                MwButton {
                    objectName: "shareDns"
                    kind: ButtonKind.Outline
                    icon: "share"
                    buttonHeight: 38
                    fontSize: 14
                    label: AppLanguage.l10n.dnsShare
                    loading: configCardRoot.page.busyKey === "share"
                    enabled: configCardRoot.page.canShare && !configCardRoot.page.busy
                    onTapped: configCardRoot.page.share()
                }
            }
        }
    }

    component ConfigPart: Item {
        id: configPartRoot
        property DnsPageModel page
        implicitHeight: configPartRoot.page.hasDns ? config.implicitHeight : loading.implicitHeight
        ConfigCard { id: config; page: configPartRoot.page; width: parent.width; visible: configPartRoot.page.hasDns }
        LoadingBlock {
            id: loading
            visible: !configPartRoot.page.hasDns
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: screen.desktop ? desktopForm : phoneForm
    }

    // The Loader cannot create bound components in Qt 6.4, so this file stays
    // unbound, and qmllint cannot see that these forms and the delegate below
    // run in this file's context.
    // qmllint disable unqualified
    Component {
        id: desktopForm
        DesktopPage {
            PageHeader {
                title: AppLanguage.l10n.dnsTitle
                subtitle: Subtitle { width: parent ? parent.width : 0 }
            }
            FlexWrap {
                gap: 20
                topAligned: true
                FlexItem { flex: 1; minWidth: 380; ConfigPart { page: pageModel } }
                FlexItem { flex: 1.2; minWidth: 420; DnsSuggestions { page: pageModel } }
            }
        }
    }

    Component {
        id: phoneForm
        MobilePage {
            title: AppLanguage.l10n.dnsTitle
            gap: 16
            refreshable: true
            refreshing: screen.store !== null && screen.store.refreshing
            onRefresh: pageModel.refresh()
            Subtitle { width: parent.width }
            ConfigPart { page: pageModel; width: parent.width }
            DnsSuggestions { page: pageModel; width: parent.width }
        }
    }
    // qmllint enable unqualified

    // The Edit dialog.
    Rectangle {
        objectName: "editDialog"
        anchors.fill: parent
        visible: pageModel.editing
        color: MwTheme.pal.barrier
        onVisibleChanged: if (visible) {
            nsField.text = pageModel.editNameservers
            sdField.text = pageModel.editSearchDomains
        }
        MouseArea { anchors.fill: parent; onClicked: pageModel.cancelEdit() }
        MwDialog {
            anchors.centerIn: parent
            maxWidth: 460
            title: AppLanguage.l10n.dnsEditTitle
            ColumnLayout {
                spacing: 12
                MwTextField {
                    id: nsField
                    objectName: "nameserversField"
                    Layout.fillWidth: true
                    label: AppLanguage.l10n.dnsNameserversField
                    technical: true
                    maximumLength: 400
                }
                MwTextField {
                    id: sdField
                    objectName: "searchDomainsField"
                    Layout.fillWidth: true
                    label: AppLanguage.l10n.dnsSearchDomainsField
                    technical: true
                    maximumLength: 400
                }
            }
            actions: [
                MwButton {
                    objectName: "cancelEdit"
                    kind: ButtonKind.Outline
                    label: AppLanguage.l10n.cancel
                    onTapped: pageModel.cancelEdit()
                },
                MwButton {
                    objectName: "saveEdit"
                    kind: ButtonKind.Primary
                    label: AppLanguage.l10n.dnsSave
                    onTapped: pageModel.saveEdit(nsField.text, sdField.text)
                }
            ]
        }
    }

    // "Pick a friend".
    Rectangle {
        objectName: "pickFriendDialog"
        anchors.fill: parent
        visible: pageModel.pickingFriend
        color: MwTheme.pal.barrier
        MouseArea { anchors.fill: parent; onClicked: pageModel.cancelPick() }
        MwDialog {
            anchors.centerIn: parent
            maxWidth: 460
            title: AppLanguage.l10n.dnsPickFriend
            Column {
                spacing: 4
                Repeater {
                    model: pageModel.friendChoices
                    delegate: MwRow {
                        id: pick
                        required property string key
                        required property string name
                        required property int avatar
                        required property bool online
                        objectName: "pickFriend_" + key
                        width: parent ? parent.width : 0
                        semanticsLabel: name
                        interactive: true
                        onTapped: pageModel.pickFriend(pick.key) // qmllint disable unqualified
                        RowLayout {
                            width: parent.width
                            spacing: 12
                            MwAvatar { name: pick.name; avatarNumber: pick.avatar; size: 32; online: pick.online }
                            Text {
                                Layout.fillWidth: true
                                text: pick.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                font: MwTheme.body(14, 500)
                                color: MwTheme.pal.text
                            }
                        }
                    }
                }
            }
            actions: [
                MwButton {
                    objectName: "cancelPick"
                    kind: ButtonKind.Outline
                    label: AppLanguage.l10n.cancel
                    onTapped: pageModel.cancelPick()
                }
            ]
        }
    }
}
