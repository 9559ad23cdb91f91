import QtQuick
import QtQuick.Templates as T
import Marrowin.Ui

Rectangle {
    id: root
    property alias text: input.text
    property string hint
    property real fieldHeight: 40
    property color background: MwTheme.pal.surface
    property bool bordered: true
    property real iconSize: 16
    readonly property alias input: input
    signal edited(string text)

    implicitWidth: 240
    implicitHeight: fieldHeight
    color: background
    radius: 10
    // Focused, the outline of every field: 1.5 px in the focus colour.
    border.width: input.activeFocus ? 1.5 : (bordered ? 1 : 0)
    border.color: input.activeFocus ? MwKit.focusColor(MwTheme.pal) : MwTheme.pal.border

    MwIcon {
        id: icon
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        icon: "search"
        size: root.iconSize
        color: MwTheme.pal.textMuted
    }
    T.TextField {
        id: input
        objectName: "input"
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        padding: 0
        implicitHeight: contentHeight
        font: MwTheme.body(14)
        color: MwTheme.pal.text
        horizontalAlignment: TextInput.AlignLeft  // mirrored in right-to-left text
        maximumLength: 120
        placeholderText: root.hint
        placeholderTextColor: MwTheme.pal.textMuted
        inputMethodHints: Qt.ImhNoAutoUppercase
        EnterKey.type: Qt.EnterKeySearch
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
        Accessible.name: root.hint
        Accessible.ignored: !visible

        MwText {
            width: input.width
            visible: input.text.length === 0 && input.preeditText.length === 0
            text: input.placeholderText
            textFormat: Text.PlainText
            font: MwTheme.body(14)
            color: input.placeholderTextColor
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            // The field is named by it.
            Accessible.ignored: true
        }
    }
}
