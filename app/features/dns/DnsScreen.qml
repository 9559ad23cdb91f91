import QtQuick
import QtQuick.Layouts
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Common
import Marrowin.Features.Dns

// The DNS screen: the user's settings card and friends' suggestions. The
// desktop form puts them side by side when both fit; the phone form is a
// pushed page. DnsScreenModel decides and opens the Edit and "Pick a friend"
// dialogs.
Item {
    id: screen
    // The desktop shell sets it; the phone pushes the page with desktop false.
    property bool desktop: false
    property PruvelStore store: PruvelScope.store
    property alias model: pageModel

    objectName: "DnsScreen"

    DnsScreenModel {
        id: pageModel
        store: screen.store
        desktop: screen.desktop
    }

    component Subtitle: MwText {
        text: DnsTexts.dnsSubtitle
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
        MwText {
            width: parent.width
            text: group.label
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: MwTheme.body(12, 500)
            color: MwTheme.pal.textMuted
        }
        MwText {
            visible: groupTags.count === 0
            text: DnsTexts.dnsNone
            textFormat: Text.PlainText
            font: MwTheme.body(13)
            color: MwTheme.pal.textMuted
        }
        Flow {
            width: parent.width
            spacing: 6
            visible: groupTags.count > 0
            Repeater {
                id: groupTags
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
        property DnsScreenModel page
        objectName: "dnsConfigCard"
        semanticsLabel: DnsTexts.dnsYourDns
        Column {
            width: parent.width
            spacing: 16
            CardTitle {
                width: parent.width
                text: DnsTexts.dnsYourDns
                MwButton {
                    objectName: "editDns"
                    kind: ButtonKind.Outline
                    icon: "edit"
                    buttonHeight: 34
                    fontSize: 13
                    label: DnsTexts.dnsEdit
                    enabled: !configCardRoot.page.busy
                    onTapped: configCardRoot.page.edit()
                }
            }
            MwRow {
                objectName: "meshDnsRow"
                width: parent.width
                color: MwTheme.pal.surfaceInset
                semanticsLabel: DnsTexts.dnsMeshDns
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
                        MwText {
                            Layout.fillWidth: true
                            text: DnsTexts.dnsMeshDns
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignLeft
                            font: MwTheme.body(14, 600)
                            color: MwTheme.pal.text
                        }
                        MwText {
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
                label: DnsTexts.dnsNameservers
                values: configCardRoot.page.nameservers
            }
            ValueGroup {
                width: parent.width
                label: DnsTexts.dnsSearchDomains
                values: configCardRoot.page.searchDomains
            }
            ValueGroup {
                width: parent.width
                label: DnsTexts.dnsSplitDns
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
                    label: DnsTexts.dnsRestore
                    loading: configCardRoot.page.busy && configCardRoot.page.isBusy("restore")
                    enabled: !configCardRoot.page.busy
                    onTapped: configCardRoot.page.restore()
                }
                MwButton {
                    objectName: "shareDns"
                    kind: ButtonKind.Outline
                    icon: "share"
                    buttonHeight: 38
                    fontSize: 14
                    label: DnsTexts.dnsShare
                    loading: configCardRoot.page.busy && configCardRoot.page.isBusy("share")
                    enabled: configCardRoot.page.canShare && !configCardRoot.page.busy
                    onTapped: configCardRoot.page.share()
                }
            }
        }
    }

    component ConfigPart: Item {
        id: configPartRoot
        property DnsScreenModel page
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

    component DesktopForm: DesktopPage {
        id: desktopFormRoot
        property DnsScreenModel page
        PageHeader {
            title: DnsTexts.dnsTitle
            subtitle: Subtitle { width: parent ? parent.width : 0 }
        }
        FlexWrap {
            gap: 20
            topAligned: true
            FlexItem { flex: 1; minWidth: 380; ConfigPart { page: desktopFormRoot.page } }
            FlexItem { flex: 1.2; minWidth: 420; DnsSuggestions { page: desktopFormRoot.page } }
        }
    }

    component PhoneForm: MobilePage {
        id: phoneFormRoot
        property DnsScreenModel page
        property PruvelStore store
        title: DnsTexts.dnsTitle
        gap: 16
        refreshable: true
        refreshing: phoneFormRoot.store !== null && phoneFormRoot.store.refreshing
        onRefresh: phoneFormRoot.page.refresh()
        Subtitle { width: parent.width }
        ConfigPart { page: phoneFormRoot.page; width: parent.width }
        DnsSuggestions { page: phoneFormRoot.page; width: parent.width }
    }

    // A Loader's component is not bound in Qt 6.4, so it cannot read this
    // file's ids without the interpreter.
    Component { id: desktopForm; DesktopForm { page: pageModel } } // qmllint disable unqualified compiler
    Component { id: phoneForm; PhoneForm { page: pageModel; store: screen.store } } // qmllint disable unqualified compiler
}
