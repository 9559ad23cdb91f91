import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Marrowin.Ui

// A labelled text input. `errorText` (set by the form's view-model when it
// checks the input) replaces the helper text in red; `technical` fields take
// mono, left-to-right text without word suggestions.
ColumnLayout {
    id: root
    property string label
    property alias text: input.text
    property string hint
    property bool obscure: false
    property bool technical: false
    property string helperText
    property color helperColor: "transparent"
    property int maximumLength: 32767
    property bool autofocus: false
    property int inputMethodHints: Qt.ImhNone
    property Component suffix: null
    property string errorText
    readonly property alias input: input
    signal edited(string text)
    signal submitted(string text)

    spacing: 0
    Layout.fillWidth: true

    MwText {
        visible: root.label.length > 0
        Layout.fillWidth: true
        Layout.leftMargin: MwTheme.rtl ? 0 : 2
        Layout.rightMargin: MwTheme.rtl ? 2 : 0
        Layout.bottomMargin: 6
        text: root.label
        textFormat: Text.PlainText
        font: MwTheme.body(13)
        color: MwTheme.pal.textMuted
    }

    Rectangle {
        id: frame
        readonly property bool error: root.errorText.length > 0
        Layout.fillWidth: true
        implicitHeight: Math.max(44, input.implicitHeight)
        radius: 12
        color: MwTheme.pal.surfaceInset
        border.width: input.activeFocus ? 1.5 : 1
        border.color: error ? MwTheme.pal.red : (input.activeFocus ? MwKit.focusColor(MwTheme.pal) : MwTheme.pal.border)

        // A field in error keeps its red outline; the focus shows round it.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            visible: frame.error && input.activeFocus
            radius: frame.radius + 3
            color: "transparent"
            border.width: 1.5
            border.color: MwKit.focusColor(MwTheme.pal)
        }

        T.TextField {
            id: input
            objectName: "input"
            // Placed by x so a left-to-right technical input sits right in
            // a mirrored frame.
            x: MwTheme.rtl && suffixView.item ? suffixView.width + 8 : 0
            width: frame.width - (suffixView.item ? suffixView.width + 8 : 0)
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: 14
            rightPadding: suffixView.width > 0 ? 6 : 14
            topPadding: 13
            bottomPadding: 13
            implicitHeight: contentHeight + topPadding + bottomPadding
            LayoutMirroring.enabled: root.technical ? false : MwTheme.rtl
            horizontalAlignment: TextInput.AlignLeft  // mirrored in right-to-left text
            font: root.technical ? MwTheme.mono(14) : MwTheme.body(14)
            color: MwTheme.pal.text
            selectionColor: Qt.rgba(0x22 / 255, 0xD3 / 255, 0xEE / 255, 0.3)
            selectedTextColor: MwTheme.pal.text
            echoMode: root.obscure ? TextInput.Password : TextInput.Normal
            maximumLength: root.maximumLength
            focus: root.autofocus
            // Qt 6.4's compiler has no bitwise or.
            // qmllint disable compiler
            inputMethodHints: root.inputMethodHints
                              | (root.obscure || root.technical ? Qt.ImhNoPredictiveText : 0)
            // qmllint enable compiler
            placeholderText: root.hint
            placeholderTextColor: MwTheme.pal.textMuted
            // The field creates its cursor in a context of its own; Qt 6.4's qmllint
            // cannot see that it reads this file's ids from there.
            // qmllint disable unqualified compiler
            cursorDelegate: Rectangle {
                width: 1.5
                color: "#22D3EE"
                visible: input.cursorVisible
            }
            // qmllint enable unqualified compiler
            onTextEdited: root.edited(text)
            onAccepted: root.submitted(text)

            MwText {
                x: input.leftPadding
                y: input.topPadding
                width: input.width - input.leftPadding - input.rightPadding
                visible: input.text.length === 0 && input.preeditText.length === 0
                text: input.placeholderText
                textFormat: Text.PlainText
                font: MwTheme.body(14)
                color: input.placeholderTextColor
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                // The field describes itself by it.
                Accessible.ignored: true
            }
            Accessible.name: root.label
            Accessible.description: root.hint
            Accessible.ignored: !visible
        }
        Loader {
            id: suffixView
            x: MwTheme.rtl ? 8 : frame.width - 8 - width
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.suffix
            width: item ? (item as Item).implicitWidth : 0
        }
    }

    MwText {
        readonly property string shown: root.errorText.length > 0 ? root.errorText : root.helperText
        visible: shown.length > 0
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        text: shown
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
        font: MwTheme.body(12)
        color: root.errorText.length > 0 ? MwTheme.pal.redText
               : (root.helperColor.a > 0 ? root.helperColor : MwTheme.pal.textMuted)
    }
}
