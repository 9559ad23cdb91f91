import QtQuick
import QtQuick.Layouts
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Common
import Marrowin.Features.Settings

// The settings screen's card of this PC's background service: lays out what
// ThisPcCardModel says and forwards presses to it.
MwCard {
    id: card
    objectName: "thisPcCard"
    property alias model: pcModel
    property PruvelStore store
    property AppController controller: AppScope.controller

    padding: 18
    semanticsLabel: SettingsTexts.thisPcTitle
    implicitHeight: column.implicitHeight + 2 * padding

    ThisPcCardModel {
        id: pcModel
        controller: card.controller
        store: card.store
    }

    ColumnLayout {
        id: column
        spacing: 12

        CardTitle {
            Layout.fillWidth: true
            text: SettingsTexts.thisPcTitle
        }
        LoadingBlock {
            visible: !pcModel.loaded
            Layout.fillWidth: true
        }
        RowLayout {
            visible: pcModel.loaded
            Layout.fillWidth: true
            spacing: 8
            Dot {
                diameter: 8
                color: pcModel.online ? MwTheme.pal.green : MwTheme.pal.red
            }
            MwText {
                objectName: "thisPcStatus"
                Layout.fillWidth: true
                text: pcModel.statusLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: MwTheme.body(14)
                color: MwTheme.pal.text
            }
        }
        MwText {
            objectName: "thisPcOwner"
            visible: pcModel.loaded && pcModel.ownerLine.length > 0
            Layout.fillWidth: true
            text: pcModel.ownerLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: MwTheme.body(13)
            color: MwTheme.pal.textMuted
        }
        MwText {
            objectName: "thisPcOtherServer"
            visible: pcModel.loaded && pcModel.showOtherServer
            Layout.fillWidth: true
            text: pcModel.otherServerLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: MwTheme.body(12)
            color: MwTheme.pal.amberText
        }
        MwText {
            objectName: "thisPcRepair"
            visible: pcModel.showRepair
            Layout.fillWidth: true
            text: SettingsTexts.thisPcRepair
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: MwTheme.body(13)
            color: MwTheme.pal.amberText
        }
        ColumnLayout {
            visible: pcModel.showInstall
            Layout.fillWidth: true
            spacing: 10
            MwText {
                Layout.fillWidth: true
                text: SettingsTexts.thisPcInstallText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: MwTheme.body(13)
                color: MwTheme.pal.textSoft
            }
            MwButton {
                objectName: "thisPcInstall"
                kind: ButtonKind.Primary
                buttonHeight: 40
                label: SettingsTexts.thisPcInstall
                loading: pcModel.busy && pcModel.isBusy("install")
                interactive: pcModel.idle
                onTapped: pcModel.install()
            }
            MwText {
                Layout.fillWidth: true
                text: SettingsTexts.thisPcAdminNote
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: MwTheme.body(12)
                color: MwTheme.pal.textMuted
            }
        }
        ColumnLayout {
            visible: pcModel.showButtons
            Layout.fillWidth: true
            spacing: 8
            Flow {
                Layout.fillWidth: true
                spacing: 8
                MwButton {
                    objectName: "thisPcMain"
                    kind: pcModel.mainOutline ? ButtonKind.Outline : ButtonKind.Primary
                    buttonHeight: 40
                    label: pcModel.mainLabel
                    loading: pcModel.busy && pcModel.isBusy(pcModel.mainKey)
                    interactive: pcModel.mainEnabled
                    onTapped: pcModel.pressMain()
                }
                MwButton {
                    objectName: "thisPcRemove"
                    visible: pcModel.removeShown
                    kind: ButtonKind.Danger
                    buttonHeight: 40
                    label: SettingsTexts.thisPcRemove
                    loading: pcModel.busy && pcModel.isBusy("remove")
                    interactive: pcModel.removeEnabled
                    onTapped: pcModel.remove()
                }
            }
            ToggleRow {
                objectName: "thisPcUnattended"
                Layout.fillWidth: true
                title: SettingsTexts.thisPcUnattended
                subtitle: SettingsTexts.thisPcUnattendedSub
                value: pcModel.unattended
                enabledSwitch: pcModel.unattendedEnabled
                onToggledTo: (v) => pcModel.changeUnattended(v)
            }
        }
        ToggleRow {
            objectName: "thisPcStartup"
            Layout.fillWidth: true
            title: SettingsTexts.thisPcStartup
            subtitle: SettingsTexts.thisPcStartupSub
            value: pcModel.startup
            enabledSwitch: pcModel.idle
            onToggledTo: (v) => pcModel.changeStartup(v)
        }
        ToggleRow {
            objectName: "thisPcKeepInTray"
            Layout.fillWidth: true
            title: SettingsTexts.thisPcKeepInTray
            subtitle: pcModel.keepInTraySubtitle
            value: pcModel.keepInTray
            enabledSwitch: pcModel.keepInTrayAvailable
            onToggledTo: (v) => pcModel.changeKeepInTray(v)
        }
        MwButton {
            objectName: "thisPcUninstall"
            visible: pcModel.uninstallShown
            kind: ButtonKind.Ghost
            buttonHeight: 40
            label: SettingsTexts.thisPcUninstall
            loading: pcModel.busy && pcModel.isBusy("uninstall")
            interactive: pcModel.idle
            onTapped: pcModel.uninstall()
        }
    }
}
