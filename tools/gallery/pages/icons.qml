import QtQuick
import Marrowin.Ui

// Every icon at 24 px, with its name; directional ones flip in Arabic.
Item {
    implicitWidth: 760
    implicitHeight: grid.implicitHeight

    Grid {
        id: grid
        width: parent.width
        columns: 8
        spacing: 8
        Repeater {
            model: MwKit.iconNames()
            Column {
                width: 86
                spacing: 4
                MwIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    icon: modelData
                    size: 24
                    color: MwTheme.pal.text
                }
                MwText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    font: MwTheme.mono(10)
                    color: MwTheme.pal.textMuted
                    elide: Text.ElideRight
                }
            }
        }
    }
}
