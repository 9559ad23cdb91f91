import QtQuick
import Marrowin.Ui

// One part of the phone share: title, subtitle and a check at the end.
// Without `enabledRow` the row does nothing and is dimmed.
Item {
    id: root
    property string title
    property string subtitle
    property bool value: false
    property bool mono: false
    property bool enabledRow: true
    property bool subtitleTappable: false
    signal changedTo(bool value)
    signal subtitleTapped()

    implicitHeight: Math.max(60, texts.implicitHeight + 20)
    opacity: root.enabledRow ? 1 : 0.55

    MwPressable {
        id: row
        anchors.fill: parent
        fillWidth: true
        interactive: root.enabledRow
        checkable: true
        checked: root.value
        semanticsLabel: root.title
        minimumHeight: 60
        onTapped: root.changedTo(!root.value)

        // The pressable sizes its content from the natural size (fillWidth
        // gives the width): a bare width and height left it 0 px tall.
        Rectangle {
            implicitHeight: root.height
            radius: 14
            color: row.pressed ? MwTheme.alpha(MwTheme.pal.text, 0.06)
                   : row.hovered ? MwTheme.alpha(MwTheme.pal.text, 0.03) : "transparent"
            MwFocusRing { target: parent; states: row.interactionStates }
        }
    }
    Column {
        id: texts
        anchors.left: parent.left
        anchors.right: check.left
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        MwText {
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            font: MwTheme.body(15, 600)
            color: MwTheme.pal.text
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        // A tap target of its own where it acts (the LAN picker), taking
        // the tap alone: the row under it keeps its tick. It lies inside
        // the row's area by design.
        MwPressable {
            id: subtitleTarget
            objectName: "rowSubtitleTarget"
            readonly property bool designedOverlap: true
            width: parent.width
            fillWidth: true
            alignStart: true
            interactive: root.subtitleTappable
            button: root.subtitleTappable
            semanticsLabel: root.subtitleTappable ? root.subtitle : ""
            onTapped: root.subtitleTapped()

            Item {
                implicitWidth: subtitle.implicitWidth
                implicitHeight: subtitle.implicitHeight
                MwFocusRing { target: subtitle; states: subtitleTarget.interactionStates }
                MwText {
                    id: subtitle
                    objectName: "rowSubtitle"
                    width: parent.width
                    text: root.subtitle
                    textFormat: Text.PlainText
                    font: root.mono ? MwTheme.mono(11) : MwTheme.body(12)
                    color: MwTheme.pal.textMuted
                    maximumLineCount: root.mono ? 1 : 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
            }
        }
    }
    MwCheckVisual {
        id: check
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        checked: root.value
        states: row.interactionStates
    }
}
