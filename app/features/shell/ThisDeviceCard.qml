pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Features.Shell
import Marrowin.Ui

// The expanded sidebar's card of this device: its connect switch, which
// device it is (a tap opens the settings) and the two language buttons.
MwCard {
    id: card
    property SidebarModel model
    signal openSettings()

    objectName: "thisDeviceCard"
    padding: 12
    radius: 14

    Column {
        width: parent.width
        spacing: 10

        Item {
            width: parent.width
            height: 28
            MwText {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: card.model.thisDeviceTitle
                textFormat: Text.PlainText
                font: MwTheme.body(12, 600)
                color: MwTheme.pal.textMuted
            }
            MwPressable {
                id: connectedSwitch
                objectName: "connectedSwitch"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                toggle: true
                toggled: card.model.connected
                semanticsLabel: card.model.connectedLabel
                excludeSemantics: true
                onTapped: card.model.toggleConnected()
                Row {
                    spacing: 6
                    MwCheckVisual {
                        anchors.verticalCenter: parent.verticalCenter
                        checked: card.model.connected
                        size: 16
                        states: connectedSwitch.interactionStates
                    }
                    MwText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.model.onOffLabel
                        textFormat: Text.PlainText
                        font: MwTheme.body(12, 600)
                        color: card.model.connected ? MwTheme.pal.greenText : MwTheme.pal.textMuted
                    }
                }
            }
        }

        MwPressable {
            id: deviceButton
            objectName: "thisDeviceButton"
            width: parent.width
            fillWidth: true
            button: true
            semanticsLabel: card.model.thisDeviceButtonLabel
            excludeSemantics: true
            onTapped: card.openSettings()
            Rectangle {
                implicitWidth: 200
                implicitHeight: deviceText.implicitHeight + 16
                radius: 10
                color: deviceButton.hovered || deviceButton.pressed
                       ? MwKit.stateColor(MwTheme.pal, MwTheme.pal.surfaceInset, deviceButton.interactionStates)
                       : MwTheme.pal.surfaceInset
                MwFocusRing { target: parent; states: deviceButton.interactionStates }
                Column {
                    id: deviceText
                    x: 10
                    y: 8
                    width: parent.width - 20
                    // Names and addresses read left to right in both languages.
                    LayoutMirroring.enabled: false
                    MwText {
                        objectName: "thisDeviceName"
                        width: parent.width
                        horizontalAlignment: MwTheme.rtl ? Text.AlignRight : Text.AlignLeft
                        text: card.model.hasThisDevice ? card.model.thisDeviceName : card.model.notSetLabel
                        textFormat: Text.PlainText
                        font: card.model.hasThisDevice ? MwTheme.mono(12, 600) : MwTheme.body(12, 600)
                        color: card.model.hasThisDevice ? MwTheme.pal.text : MwTheme.pal.textMuted
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    MwText {
                        width: parent.width
                        visible: card.model.hasThisDevice
                        horizontalAlignment: MwTheme.rtl ? Text.AlignRight : Text.AlignLeft
                        text: card.model.thisDeviceAddress
                        textFormat: Text.PlainText
                        font: MwTheme.mono(11)
                        color: MwTheme.pal.textMuted
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
        }

        Row {
            id: languages
            width: parent.width
            spacing: 6
            LanguageChoice {
                code: "en"
                shortText: card.model.englishShort
                semanticsLabel: card.model.englishName
                chosen: card.model.localeCode === code
                width: (languages.width - languages.spacing) / 2
                onTapped: card.model.chooseLocale(code)
            }
            LanguageChoice {
                code: "ar"
                shortText: card.model.arabicShort
                semanticsLabel: card.model.arabicName
                chosen: card.model.localeCode === code
                width: (languages.width - languages.spacing) / 2
                onTapped: card.model.chooseLocale(code)
            }
        }
    }

    // One of the two language buttons.
    component LanguageChoice: MwPressable {
        id: lang
        required property string code
        required property string shortText
        required property bool chosen
        objectName: "language_" + code
        fillWidth: true
        button: true
        selected: chosen
        excludeSemantics: true
        Rectangle {
            implicitWidth: 80
            implicitHeight: 30
            radius: 8
            color: lang.chosen ? MwTheme.alpha(MwTheme.pal.cyan, 0.16)
                               : (lang.hovered ? MwTheme.pal.surfaceInset : "transparent")
            border.width: 1
            border.color: lang.chosen ? MwTheme.pal.cyanBorder : MwTheme.pal.border
            MwFocusRing { target: parent; states: lang.interactionStates }
            MwText {
                anchors.centerIn: parent
                text: lang.shortText
                textFormat: Text.PlainText
                font: MwTheme.body(12, lang.chosen ? 700 : 500)
                color: lang.chosen ? MwTheme.pal.cyanText : MwTheme.pal.textSoft
            }
        }
    }
}
