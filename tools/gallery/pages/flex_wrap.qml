import QtQuick
import Marrowin.Ui

// FlexWrap at 760 px (420 + 20 + 300 fit one line) and 739 px (two lines),
// stretched and top-aligned.
Column {
    property var widths: [808, 787]
    spacing: 24
    component Sample: MwCard {
        id: sample
        property string label
        property int lines: 1
        Column {
            spacing: 6
            CardTitle { width: parent.width; text: sample.label }
            Repeater {
                model: sample.lines
                Rectangle { width: parent.width; height: 10; radius: 5; color: MwTheme.pal.surfaceInset }
            }
        }
    }
    FlexWrap {
        width: parent.width
        FlexItem { flex: 2; minWidth: 420; Sample { label: "420, flex 2"; lines: 4 } }
        FlexItem { flex: 1; minWidth: 300; Sample { label: "300, flex 1"; lines: 1 } }
    }
    FlexWrap {
        width: parent.width
        topAligned: true
        FlexItem { flex: 1; minWidth: 420; Sample { label: "top 420"; lines: 3 } }
        FlexItem { flex: 1; minWidth: 300; Sample { label: "top 300"; lines: 1 } }
    }
}
