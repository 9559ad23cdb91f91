pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Marrowin.Ui
import Marrowin.Features.Dns

// Friends' DNS suggestions: one card per suggestion with each changed value
// before and after, and its Apply and Dismiss buttons.
Column {
    id: suggestionsRoot
    property DnsScreenModel page
    objectName: "dnsSuggestions"
    spacing: 12
    Accessible.role: Accessible.Grouping
    Accessible.ignored: !visible
    Accessible.name: DnsTexts.dnsSuggestions

    component ChipColumn: Column {
        id: chips
        property string label
        property var values: []
        property bool after: false
        spacing: 6
        MwText {
            text: chips.label
            textFormat: Text.PlainText
            font: MwTheme.body(12, 500)
            color: MwTheme.pal.textMuted
        }
        MwText {
            visible: chipTags.count === 0
            text: "—"
            textFormat: Text.PlainText
            font: MwTheme.mono(12)
            color: MwTheme.pal.textMuted
        }
        Repeater {
            id: chipTags
            model: chips.values
            delegate: Rectangle {
                id: chip
                required property string modelData
                width: Math.min(chips.width, chipText.implicitWidth + 16)
                height: chipText.implicitHeight + 8
                radius: 8
                color: MwTheme.alpha(chips.after ? MwTheme.pal.green : MwTheme.pal.red, 0.1)
                // The screen fixes the chips' tints and inks: the light green
                // one reads at 4.4:1.
                readonly property var designedContrast: chips.after && !MwTheme.pal.isDark
                    ? ({ ratio: 4.4, color: MwTheme.pal.greenText }) : null
                LtrText {
                    id: chipText
                    anchors.centerIn: parent
                    width: parent.width - 16
                    text: chip.modelData
                    font: MwTheme.mono(12)
                    color: chips.after ? MwTheme.pal.greenText : MwTheme.pal.redText
                }
            }
        }
    }
    MwText {
        width: parent.width
        text: DnsTexts.dnsSuggestions
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font: MwTheme.displayIn(MwTheme.rtl, 16, 700)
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
            text: DnsTexts.dnsNoSuggestions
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
                        MwText {
                            Layout.fillWidth: true
                            text: card.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                            font: MwTheme.body(14, 600)
                            color: MwTheme.pal.text
                        }
                        MwText {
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
                        required property dnsSuggestionDiff modelData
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
                            MwText {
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
                                    label: DnsTexts.dnsBefore
                                    values: diff.modelData.before
                                }
                                ChipColumn {
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 1
                                    Layout.alignment: Qt.AlignTop
                                    label: DnsTexts.dnsAfter
                                    values: diff.modelData.after
                                    after: true
                                }
                            }
                        }
                    }
                }
                MwAcceptDecline {
                    width: parent.width
                    acceptName: "applySuggestion"
                    declineName: "dismissSuggestion"
                    acceptLabel: DnsTexts.dnsApply
                    declineLabel: DnsTexts.dnsDismiss
                    busy: suggestionsRoot.page.busy
                    acceptLoading: suggestionsRoot.page.isBusy("apply", card.key)
                    declineLoading: suggestionsRoot.page.isBusy("dismiss", card.key)
                    onAccepted: suggestionsRoot.page.apply(card.key)
                    onDeclined: suggestionsRoot.page.dismiss(card.key)
                }
            }
        }
    }
}
