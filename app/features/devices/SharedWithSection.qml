pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Common
import Marrowin.Features.Devices

// "Shared with" on the phone device page: the user's own live shares of the
// device by friend, each with Stop, then the members of rooms it hosts.
Column {
    id: section
    property PruvelStore store
    property string deviceId
    readonly property alias model: shared

    objectName: "sharedWithSection"
    spacing: 8
    Accessible.role: Accessible.Grouping
    Accessible.ignored: !visible
    Accessible.name: DevicesTexts.devSharedWith

    SharedWithSectionModel {
        id: shared
        store: section.store
        deviceId: section.deviceId
    }

    SectionLabel { width: section.width; text: DevicesTexts.devSharedWith }
    LoadingBlock { visible: shared.loading; width: section.width }
    EmptyNote {
        objectName: "sharedWithEmpty"
        visible: shared.empty
        width: section.width
        text: DevicesTexts.devNotShared
    }

    Repeater {
        model: shared.recipients
        Rectangle {
            id: recipient
            required property string key
            required property string name
            required property int avatar
            required property string summary
            required property string stopLabel
            objectName: "recipient_" + key
            width: section.width
            height: Math.max(64, lines.implicitHeight + 16)
            radius: 14
            color: MwTheme.pal.surface
            MwAvatar {
                id: avatar
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                name: recipient.name
                avatarNumber: recipient.avatar
                size: 36
            }
            Column {
                id: lines
                anchors.left: avatar.right
                anchors.leftMargin: 12
                anchors.right: stop.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                MwText {
                    width: parent.width
                    text: recipient.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: MwTheme.body(15, 600)
                    color: MwTheme.pal.text
                }
                MwText {
                    objectName: "recipientSummary"
                    width: parent.width
                    text: recipient.summary
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: MwTheme.body(12)
                    color: MwTheme.pal.textMuted
                }
            }
            MwIconButton {
                id: stop
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                icon: "stop"
                label: recipient.stopLabel
                boxSize: 44
                iconSize: 18
                radius: 12
                color: MwTheme.pal.redText
                borderColor: MwTheme.pal.redBorder
                // The section draws the stop button in the palette's danger
                // outline, faint on a card by the palette's own choice (1.3:1
                // dark, 1.6:1 light).
                readonly property var designedContrast: ({ ratio: MwTheme.pal.isDark ? 1.3 : 1.6,
                                                           color: MwTheme.pal.redBorder })
                onTapped: shared.stop(recipient.key)
            }
        }
    }

    Repeater {
        model: shared.members
        MwRow {
            id: member
            required property string roomId
            required property string name
            required property int avatar
            required property string line
            width: section.width
            minimumHeight: 64
            padding: 14
            radius: 14
            color: MwTheme.pal.surface
            semanticsLabel: name
            interactive: true
            onTapped: shared.openRoom(member.roomId)
            Row {
                spacing: 12
                width: parent ? parent.width : 0
                MwAvatar { name: member.name; avatarNumber: member.avatar; size: 36; anchors.verticalCenter: parent.verticalCenter }
                Column {
                    width: parent.width - 36 - 12 - 12 - 18
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    MwText {
                        width: parent.width
                        text: member.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: MwTheme.body(15, 600)
                        color: MwTheme.pal.text
                    }
                    MwText {
                        width: parent.width
                        text: member.line
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: MwTheme.body(12)
                        color: MwTheme.pal.violetMuted
                    }
                }
                MwIcon { icon: "chevronRight"; size: 18; color: MwTheme.pal.textMuted; anchors.verticalCenter: parent.verticalCenter }
            }
        }
    }
}
