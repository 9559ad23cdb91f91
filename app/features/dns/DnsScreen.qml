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
    property bool desktop: RouteView.inRoute ? RouteView.arguments.desktop === true : false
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
                toggled: configCardRoot.page.magicDns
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

    component ChipColumn: Column {
        id: chips
        property string label
        property var values: []
        property bool after: false
        spacing: 6
        Text {
            text: chips.label
            textFormat: Text.PlainText
            font: MwTheme.body(12, 500)
            color: MwTheme.pal.textMuted
        }
        Text {
            visible: chips.values.length === 0
            text: "—"
            textFormat: Text.PlainText
            font: MwTheme.mono(12)
            color: MwTheme.pal.textMuted
        }
        Repeater {
            model: chips.values
            delegate: Rectangle {
                required property string modelData
                width: Math.min(chips.width, chipText.implicitWidth + 16)
                height: chipText.implicitHeight + 8
                radius: 8
                color: MwTheme.alpha(chips.after ? MwTheme.pal.green : MwTheme.pal.red, 0.1)
                LtrText {
                    id: chipText
                    anchors.centerIn: parent
                    width: parent.width - 16
                    text: parent.modelData
                    font: MwTheme.mono(12)
                    color: chips.after ? MwTheme.pal.greenText : MwTheme.pal.redText
                }
            }
        }
    }

    component Suggestions: Column {
        id: suggestionsRoot
        property DnsPageModel page
        objectName: "dnsSuggestions"
        spacing: 12
        Accessible.role: Accessible.Grouping
        Accessible.name: AppLanguage.l10n.dnsSuggestions
        Text {
            width: parent.width
            text: AppLanguage.l10n.dnsSuggestions
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: MwTheme.display(16, 700)
            color: MwTheme.pal.text
            Accessible.role: Accessible.Heading
        }
        MwCard {
            width: parent.width
            visible: suggestionsRoot.page.noSuggestions
            EmptyNote {
                objectName: "noSuggestions"
                width: parent.width
                icon: "server"
                text: AppLanguage.l10n.dnsNoSuggestions
            }
        }
        Repeater {
            model: suggestionsRoot.page.suggestions
            delegate: MwCard {
                id: card
                required property string key
                required property string name
                required property int avatar
                required property string title
                required property string ago
                required property var diffs
                objectName: "suggestion_" + key
                width: parent ? parent.width : 0
                Column {
                    width: parent.width
                    spacing: 12
                    RowLayout {
                        width: parent.width
                        spacing: 12
                        MwAvatar { name: card.name; avatarNumber: card.avatar; size: 36 }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                Layout.fillWidth: true
                                text: card.title
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                horizontalAlignment: Text.AlignLeft
                                font: MwTheme.body(14, 600)
                                color: MwTheme.pal.text
                            }
                            Text {
                                Layout.fillWidth: true
                                text: card.ago
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                font: MwTheme.body(12)
                                color: MwTheme.pal.textMuted
                            }
                        }
                    }
                    Repeater {
                        model: card.diffs
                        delegate: Rectangle {
                            id: diff
                            required property var modelData
                            width: parent ? parent.width : 0
                            height: diffColumn.implicitHeight + 24
                            radius: 12
                            color: MwTheme.pal.surfaceInset
                            Column {
                                id: diffColumn
                                x: 12
                                y: 12
                                width: parent.width - 24
                                spacing: 8
                                Text {
                                    width: parent.width
                                    text: diff.modelData.label
                                    textFormat: Text.PlainText
                                    horizontalAlignment: Text.AlignLeft
                                    font: MwTheme.body(13, 600)
                                    color: MwTheme.pal.text
                                }
                                RowLayout {
                                    width: parent.width
                                    spacing: 12
                                    ChipColumn {
                                        Layout.fillWidth: true
                                        Layout.preferredWidth: 1
                                        Layout.alignment: Qt.AlignTop
                                        label: AppLanguage.l10n.dnsBefore
                                        values: diff.modelData.before
                                    }
                                    ChipColumn {
                                        Layout.fillWidth: true
                                        Layout.preferredWidth: 1
                                        Layout.alignment: Qt.AlignTop
                                        label: AppLanguage.l10n.dnsAfter
                                        values: diff.modelData.after
                                        after: true
                                    }
                                }
                            }
                        }
                    }
                    RowLayout {
                        width: parent.width
                        spacing: 8
                        MwButton {
                            objectName: "applySuggestion"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            expand: true
                            kind: ButtonKind.Primary
                            label: AppLanguage.l10n.dnsApply
                            loading: suggestionsRoot.page.busyKey === "apply:" + card.key
                            enabled: !suggestionsRoot.page.busy
                            onTapped: suggestionsRoot.page.apply(card.key)
                        }
                        MwButton {
                            objectName: "dismissSuggestion"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            expand: true
                            kind: ButtonKind.Outline
                            label: AppLanguage.l10n.dnsDismiss
                            loading: suggestionsRoot.page.busyKey === "dismiss:" + card.key
                            enabled: !suggestionsRoot.page.busy
                            onTapped: suggestionsRoot.page.dismiss(card.key)
                        }
                    }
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
                FlexItem { flex: 1.2; minWidth: 420; Suggestions { page: pageModel } }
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
            Suggestions { page: pageModel; width: parent.width }
        }
    }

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
                        onTapped: pageModel.pickFriend(pick.key)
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
