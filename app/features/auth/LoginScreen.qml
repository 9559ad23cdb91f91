import QtQuick
import QtQuick.Layouts
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Auth

// The signed-out app's one screen: lays out what LoginScreenModel says and
// forwards every edit and press to it.
Item {
    id: screen
    objectName: "LoginScreen"
    property alias model: loginModel
    // Read from the scope by default; tests may hand one in.
    property AppController controller: AppScope.controller

    LoginScreenModel {
        id: loginModel
        controller: screen.controller
    }

    Rectangle {
        anchors.fill: parent
        color: MwTheme.pal.bg
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, body.implicitHeight + 96)
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: body
            width: Math.min(440, scroller.width - 48)
            x: (scroller.width - width) / 2
            y: Math.max(56, (scroller.contentHeight - implicitHeight) / 2)
            spacing: 0

            Row {
                Layout.alignment: Qt.AlignHCenter
                // The brand reads left to right in both languages.
                LayoutMirroring.enabled: false
                spacing: 14
                PruvelLogo {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 56
                    variant: "hero"
                    animate: true
                    semanticsLabel: "Marrowin"
                }
                MwText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Marrowin"
                    textFormat: Text.PlainText
                    // The name is Latin in either language: Latin tracking.
                    font: MwTheme.displayIn(false, 36)
                    color: MwTheme.pal.text
                }
            }
            MwText {
                Layout.fillWidth: true
                Layout.topMargin: 10
                Layout.bottomMargin: 24
                text: AuthTexts.loginTagline
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: MwTheme.body(15)
                color: MwTheme.pal.textMuted
            }

            MwCard {
                Layout.fillWidth: true
                implicitHeight: form.implicitHeight + 2 * padding

                ColumnLayout {
                    id: form
                    spacing: 14

                    MwSegmented {
                        objectName: "modeSwitch"
                        Layout.fillWidth: true
                        expand: true
                        segmentedStyle: SegmentStyle.Neutral
                        segments: loginModel.modes
                        selected: loginModel.create
                        onPicked: (value) => loginModel.setCreateMode(value)
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        MwTextField {
                            id: serverField
                            objectName: "serverField"
                            label: AuthTexts.loginServerUrl
                            technical: true
                            maximumLength: 256
                            inputMethodHints: Qt.ImhUrlCharactersOnly
                            helperText: loginModel.serverHelper
                            helperColor: MwTheme.pal.amberText
                            errorText: loginModel.serverError
                            onEdited: (text) => loginModel.server = text
                            Component.onCompleted: text = loginModel.server
                            // A Loader in the field creates the suffix, and Qt 6.4
                            // cannot create a bound component there, so this
                            // file stays unbound and qmllint cannot see that the
                            // suffix runs in this file's context.
                            // qmllint disable unqualified compiler
                            suffix: Component {
                                MwButton {
                                    objectName: "checkButton"
                                    label: AuthTexts.loginCheck
                                    kind: ButtonKind.Ghost
                                    buttonHeight: 36
                                    fontSize: 14
                                    loading: loginModel.checking
                                    onTapped: loginModel.check()
                                }
                            }
                            // qmllint enable unqualified compiler
                        }
                        RowLayout {
                            objectName: "serverLine"
                            visible: loginModel.hasServerLine
                            Layout.fillWidth: true
                            spacing: 8
                            Dot {
                                diameter: 7
                                color: loginModel.serverLineOk ? MwTheme.pal.green : MwTheme.pal.red
                            }
                            MwText {
                                objectName: "serverLineText"
                                Layout.fillWidth: true
                                // The server's name and version may be all the
                                // Latin it has: the line starts at the row's start.
                                horizontalAlignment: Text.AlignLeft
                                text: loginModel.serverLine
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: MwTheme.body(12)
                                color: loginModel.serverLineOk ? MwTheme.pal.greenText
                                                               : MwTheme.pal.redText
                            }
                        }
                    }

                    MwTextField {
                        objectName: "loginField"
                        visible: !loginModel.create
                        label: AuthTexts.loginUsernameOrEmail
                        maximumLength: 256
                        errorText: loginModel.loginError
                        onEdited: (text) => loginModel.login = text
                    }
                    MwTextField {
                        objectName: "usernameField"
                        visible: loginModel.create
                        label: AuthTexts.loginUsername
                        maximumLength: 32
                        errorText: loginModel.usernameError
                        onEdited: (text) => loginModel.username = text
                    }
                    MwTextField {
                        objectName: "emailField"
                        visible: loginModel.create
                        label: AuthTexts.loginEmail
                        maximumLength: 256
                        inputMethodHints: Qt.ImhEmailCharactersOnly
                        errorText: loginModel.emailError
                        onEdited: (text) => loginModel.email = text
                    }
                    MwTextField {
                        objectName: "displayNameField"
                        visible: loginModel.create
                        label: AuthTexts.loginDisplayNameOptional
                        maximumLength: 64
                        onEdited: (text) => loginModel.displayName = text
                    }
                    MwTextField {
                        objectName: "codeField"
                        visible: loginModel.create
                        label: loginModel.codeLabel
                        technical: true
                        maximumLength: 256
                        helperText: loginModel.codeHelper
                        errorText: loginModel.codeError
                        onEdited: (text) => loginModel.code = text
                    }
                    MwTextField {
                        objectName: "passwordField"
                        label: AuthTexts.loginPassword
                        obscure: true
                        maximumLength: 256
                        errorText: loginModel.passwordError
                        onEdited: (text) => loginModel.password = text
                        onSubmitted: loginModel.submit()
                    }

                    ErrorBanner {
                        objectName: "errorBanner"
                        visible: loginModel.errorText.length > 0
                        Layout.fillWidth: true
                        message: loginModel.errorText
                    }

                    MwButton {
                        objectName: "mainButton"
                        Layout.fillWidth: true
                        expand: true
                        kind: ButtonKind.Primary
                        label: loginModel.mainLabel
                        loading: loginModel.busy && loginModel.isBusy("submit")
                        interactive: !(loginModel.busy && loginModel.isBusy("google"))
                        onTapped: loginModel.submit()
                    }

                    MwButton {
                        objectName: "googleButton"
                        visible: loginModel.showGoogle
                        Layout.fillWidth: true
                        expand: true
                        kind: ButtonKind.Outline
                        googleMark: Component { GoogleMark { size: 18 } }
                        label: loginModel.googleLabel
                        loading: loginModel.busy && loginModel.isBusy("google")
                        interactive: !(loginModel.busy && loginModel.isBusy("submit"))
                        onTapped: loginModel.google()
                    }
                    MwButton {
                        objectName: "googleCancel"
                        visible: loginModel.showGoogle && loginModel.busy && loginModel.isBusy("google")
                        Layout.alignment: Qt.AlignHCenter
                        kind: ButtonKind.Ghost
                        label: CommonTexts.cancel
                        onTapped: loginModel.cancelGoogle()
                    }
                }
            }
        }
    }

    LoginLanguageButtons {
        anchors.top: parent.top
        anchors.topMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 16
        model: loginModel
    }
}
