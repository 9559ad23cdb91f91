import QtQuick
import QtQuick.Layouts
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Common
import Marrowin.Features.Settings

// The settings page, desktop or phone: lays out what SettingsScreenModel
// and the This PC card's model say and forwards every choice to them.
Item {
    id: screen
    objectName: "SettingsScreen"
    property bool desktop: false
    property alias model: settingsModel
    // Read from the scopes by default; tests and the shots may hand them in.
    property PruvelStore store: PruvelScope.store
    property AppController controller: AppScope.controller

    SettingsScreenModel {
        id: settingsModel
        controller: screen.controller
        store: screen.store
        desktop: screen.desktop
        shown: screen.visible
    }

    Rectangle {
        anchors.fill: parent
        color: MwTheme.pal.bg
        visible: !screen.desktop
    }

    Flickable {
        id: scroller
        objectName: "settingsScroller"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: items.implicitHeight + (screen.desktop ? 60 : 40)
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: items
            x: screen.desktop ? (MwTheme.rtl ? scroller.width - 32 - width : 32) : 16
            y: screen.desktop ? 28 : 16
            width: screen.desktop ? Math.min(760, scroller.width - 64) : scroller.width - 32
            spacing: 16

            PageTitle {
                objectName: "settingsTitle"
                Layout.fillWidth: true
                size: screen.desktop ? 28 : 22
                text: SettingsTexts.settingsTitle
            }

            // Account
            MwCard {
                objectName: "accountCard"
                Layout.fillWidth: true
                semanticsLabel: SettingsTexts.settingsAccount
                implicitHeight: (settingsModel.hasMe ? accountRow.implicitHeight : 60) + 2 * padding
                LoadingBlock { visible: !settingsModel.hasMe }
                RowLayout {
                    id: accountRow
                    visible: settingsModel.hasMe
                    spacing: 14
                    MwAvatar {
                        name: settingsModel.accountName
                        avatarNumber: settingsModel.avatarNumber
                        size: 48
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        // The room beside the avatar, whatever the name asks
                        // for: a long name must not widen the card.
                        Layout.preferredWidth: 0
                        spacing: 2
                        // The name at its whole width in whole pixels, cut
                        // with an ellipsis only where the role would not fit
                        // after it; the role right after the name.
                        Item {
                            id: nameLine
                            Layout.fillWidth: true
                            implicitHeight: Math.max(accountName.implicitHeight,
                                                     accountRole.implicitHeight)
                            MwText {
                                id: accountName
                                objectName: "accountName"
                                anchors.left: parent.left
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.max(0, Math.min(Math.ceil(implicitWidth),
                                                            nameLine.width - accountRole.width - 8))
                                text: settingsModel.accountName
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font: MwTheme.displayIn(MwTheme.rtl, 18)
                                color: MwTheme.pal.text
                            }
                            StatusChip {
                                id: accountRole
                                objectName: "accountRole"
                                anchors.left: accountName.right
                                anchors.leftMargin: 8
                                anchors.verticalCenter: parent.verticalCenter
                                text: settingsModel.roleLabel
                                tone: Tone.Cyan
                                size: ChipSize.Xs
                            }
                        }
                        LtrText {
                            Layout.fillWidth: true
                            text: settingsModel.handleLine
                            font: MwTheme.mono(12)
                            color: MwTheme.pal.textMuted
                        }
                    }
                    MwIconButton {
                        objectName: "editName"
                        icon: "edit"
                        label: SettingsTexts.settingsEditName
                        boxSize: 44
                        iconSize: 18
                        color: MwTheme.pal.textSoft
                        onTapped: settingsModel.editName()
                    }
                }
            }

            // Google
            MwCard {
                objectName: "googleCard"
                visible: settingsModel.showGoogleCard && settingsModel.hasMe
                Layout.fillWidth: true
                semanticsLabel: SettingsTexts.settingsGoogleTitle
                implicitHeight: googleColumn.implicitHeight + 2 * padding
                ColumnLayout {
                    id: googleColumn
                    spacing: 12
                    CardTitle { Layout.fillWidth: true; text: SettingsTexts.settingsGoogleTitle }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        GoogleMark { size: 20 }
                        MwText {
                            objectName: "googleText"
                            Layout.fillWidth: true
                            text: settingsModel.googleText
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: MwTheme.body(14)
                            color: MwTheme.pal.textSoft
                        }
                    }
                    MwButton {
                        objectName: "googleConnect"
                        visible: !settingsModel.googleLinked
                        kind: ButtonKind.Outline
                        googleMark: Component { GoogleMark { size: 18 } }
                        label: settingsModel.googleButtonLabel
                        loading: settingsModel.busy && settingsModel.isBusy("google")
                        onTapped: settingsModel.connectGoogle()
                    }
                    MwButton {
                        objectName: "googleDisconnect"
                        visible: settingsModel.googleCanDisconnect
                        kind: ButtonKind.Danger
                        label: SettingsTexts.settingsGoogleDisconnect
                        loading: settingsModel.busy && settingsModel.isBusy("google")
                        onTapped: settingsModel.disconnectGoogle()
                    }
                    MwText {
                        visible: settingsModel.googleOnly
                        Layout.fillWidth: true
                        text: SettingsTexts.settingsGoogleOnly
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: MwTheme.body(13)
                        color: MwTheme.pal.textMuted
                    }
                }
            }

            ThisPcCard {
                Layout.fillWidth: true
                store: screen.store
                controller: screen.controller
            }

            // This device
            MwCard {
                objectName: "thisDeviceChoice"
                Layout.fillWidth: true
                semanticsLabel: SettingsTexts.settingsThisDevice
                implicitHeight: deviceColumn.implicitHeight + 2 * padding
                ColumnLayout {
                    id: deviceColumn
                    spacing: 4
                    CardTitle { Layout.fillWidth: true; text: SettingsTexts.settingsThisDevice }
                    MwText {
                        Layout.fillWidth: true
                        Layout.bottomMargin: 6
                        text: SettingsTexts.settingsThisDeviceText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: MwTheme.body(13)
                        color: MwTheme.pal.textMuted
                    }
                    OptionRow {
                        objectName: "deviceOption_auto"
                        Layout.fillWidth: true
                        title: settingsModel.autoTitle
                        subtitle: settingsModel.autoSubtitle
                        monoSubtitle: true
                        isSelected: settingsModel.autoSelected
                        onChosen: settingsModel.chooseThisDevice("")
                    }
                    ThisDeviceOptions {
                        page: settingsModel
                    }
                }
            }

            // Preferences
            MwCard {
                objectName: "preferencesCard"
                Layout.fillWidth: true
                implicitHeight: prefColumn.implicitHeight + 2 * padding
                ColumnLayout {
                    id: prefColumn
                    spacing: 8
                    SectionLabel { Layout.fillWidth: true; text: SettingsTexts.settingsLanguage }
                    MwSegmented {
                        objectName: "languageChoice"
                        Layout.fillWidth: true
                        expand: true
                        semanticsLabel: SettingsTexts.settingsLanguage
                        segments: settingsModel.localeSegments
                        selected: settingsModel.localeCode
                        onPicked: (value) => settingsModel.chooseLocale(value)
                    }
                    SectionLabel {
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        text: SettingsTexts.settingsTheme
                    }
                    MwSegmented {
                        objectName: "themeChoice"
                        Layout.fillWidth: true
                        expand: true
                        semanticsLabel: SettingsTexts.settingsTheme
                        segments: settingsModel.themeSegments
                        selected: settingsModel.themeMode
                        onPicked: (value) => settingsModel.chooseTheme(value)
                    }
                }
            }

            // Server
            MwCard {
                objectName: "serverCard"
                Layout.fillWidth: true
                implicitHeight: serverColumn.implicitHeight + 2 * padding
                ColumnLayout {
                    id: serverColumn
                    spacing: 6
                    CardTitle { Layout.fillWidth: true; text: SettingsTexts.settingsServer }
                    LtrText {
                        objectName: "serverLabel"
                        Layout.fillWidth: true
                        text: settingsModel.serverLabel
                        font: MwTheme.mono(14)
                        color: MwTheme.pal.text
                    }
                    MwText {
                        objectName: "serverInfoLine"
                        visible: settingsModel.serverInfoLine.length > 0
                        Layout.fillWidth: true
                        text: settingsModel.serverInfoLine
                        textFormat: Text.PlainText
                        // At the start edge like the card's other lines, though
                        // a server's name and version hold no Arabic.
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(13)
                        color: MwTheme.pal.textMuted
                    }
                    MwText {
                        Layout.fillWidth: true
                        text: SettingsTexts.settingsSignOutToSwitch
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: MwTheme.body(13)
                        color: MwTheme.pal.textMuted
                    }
                }
            }

            // More (phone only)
            MwCard {
                objectName: "moreCard"
                visible: !screen.desktop
                Layout.fillWidth: true
                padding: 6
                implicitHeight: moreColumn.implicitHeight + 2 * padding
                ColumnLayout {
                    id: moreColumn
                    spacing: 0
                    LinkRow {
                        objectName: "moreShares"
                        Layout.fillWidth: true
                        icon: "share"
                        label: SettingsTexts.settingsShares
                        count: settingsModel.sharesBadge
                        onChosen: settingsModel.openShares()
                    }
                    LinkRow {
                        objectName: "moreExitNodes"
                        Layout.fillWidth: true
                        icon: "globe"
                        label: SettingsTexts.settingsExitNodes
                        onChosen: settingsModel.openExitNodes()
                    }
                    LinkRow {
                        objectName: "moreDns"
                        Layout.fillWidth: true
                        icon: "server"
                        label: CommonViewsTexts.shellDns
                        count: settingsModel.dnsBadge
                        onChosen: settingsModel.openDns()
                    }
                    LinkRow {
                        objectName: "moreNotifications"
                        Layout.fillWidth: true
                        icon: "bell"
                        label: SettingsTexts.settingsNotifications
                        count: settingsModel.notificationsBadge
                        onChosen: settingsModel.openNotifications()
                    }
                }
            }

            // About
            MwCard {
                objectName: "aboutCard"
                Layout.fillWidth: true
                implicitHeight: aboutColumn.implicitHeight + 2 * padding
                ColumnLayout {
                    id: aboutColumn
                    spacing: 6
                    CardTitle { Layout.fillWidth: true; text: SettingsTexts.settingsAbout }
                    MwText {
                        Layout.fillWidth: true
                        text: SettingsTexts.settingsDaemonSimulated
                        textFormat: Text.PlainText
                        font: MwTheme.body(14)
                        color: MwTheme.pal.text
                    }
                    MwText {
                        Layout.fillWidth: true
                        text: SettingsTexts.settingsSimulatedText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: MwTheme.body(13)
                        color: MwTheme.pal.textMuted
                    }
                    MwButton {
                        objectName: "openLicenses"
                        Layout.alignment: Qt.AlignLeft
                        Layout.topMargin: 6
                        kind: ButtonKind.Outline
                        label: SettingsTexts.settingsLicenses
                        onTapped: settingsModel.openLicenses()
                    }
                }
            }

            MwButton {
                objectName: "signOut"
                kind: ButtonKind.Danger
                icon: "logout"
                label: SettingsTexts.settingsSignOut
                onTapped: settingsModel.signOut()
            }
        }
    }
}
