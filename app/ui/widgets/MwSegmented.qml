pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Marrowin.Ui

// A row of mutually exclusive segments. `segments` is a list model with the
// roles `value` and `label` (a view-model's KeyedListModel); tapping any
// segment, the selected one too, emits picked.
Rectangle {
    id: root
    property QtObject segments: null
    property var selected
    property int segmentedStyle: SegmentStyle.Neutral
    property real controlHeight: 40
    property bool expand: false
    property string semanticsLabel
    property real fontSize: 13
    property real segmentPadding: 12
    signal picked(var value)

    readonly property segmentedLook st: MwKit.segmentedStyle(MwTheme.pal, segmentedStyle)

    implicitWidth: row.implicitWidth + 2 * st.trackPadding
    implicitHeight: controlHeight + 2 * st.trackPadding
    Layout.fillWidth: expand
    color: st.trackFill
    radius: st.trackRadius
    border.width: st.trackBorder.a > 0 ? 1 : 0
    border.color: st.trackBorder
    Accessible.role: Accessible.Grouping
    Accessible.name: semanticsLabel
    Accessible.ignored: !visible

    Row {
        id: row
        x: root.st.trackPadding
        y: root.st.trackPadding
        width: root.width - 2 * root.st.trackPadding

        Repeater {
            id: segmentRepeater
            model: root.segments
            MwPressable {
                id: seg
                required property var value
                required property string label
                required property int index
                readonly property bool isSelected: seg.value === root.selected
                objectName: "segment_" + seg.index
                button: true
                selected: isSelected
                inMutuallyExclusiveGroup: true
                semanticsLabel: seg.label
                minimumHeight: root.controlHeight
                fillWidth: root.expand
                width: root.expand ? row.width / segmentRepeater.count : implicitWidth
                onTapped: root.picked(seg.value)

                Item {
                    implicitWidth: text.implicitWidth + 2 * root.segmentPadding
                    implicitHeight: root.controlHeight
                    MwFocusRing {
                        target: box
                        states: seg.interactionStates
                        // The chosen segment's fill would hide a ring over it.
                        inset: !seg.isSelected
                    }
                    Rectangle {
                        id: box
                        anchors.fill: parent
                        radius: root.st.segmentRadius
                        color: MwKit.segmentFill(MwTheme.pal, root.segmentedStyle, seg.isSelected,
                                                 seg.interactionStates)
                        Behavior on color { enabled: Motion.animationsAllowed; ColorAnimation { duration: 140 } }
                    }
                    MwText {
                        id: text
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, parent.width - 2 * root.segmentPadding)
                        text: seg.label
                        textFormat: Text.PlainText
                        font: MwTheme.body(root.fontSize, seg.isSelected ? root.st.selectedWeight : 400)
                        color: seg.isSelected ? root.st.selectedText : MwTheme.pal.textMuted
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignHCenter
                        Behavior on color { enabled: Motion.animationsAllowed; ColorAnimation { duration: 140 } }
                    }
                }
            }
        }
    }
}
