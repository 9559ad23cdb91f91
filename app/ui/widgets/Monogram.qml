import QtQuick
import Marrowin.Ui

// A few letters on a rounded square (app and game tiles), always left-to-right.
Rectangle {
    id: root
    property string text
    property color foreground: MwTheme.pal.text
    property color background: MwTheme.pal.surfaceInset
    property real size: 36
    property real fontSize: 14

    width: size
    height: size
    color: background
    LayoutMirroring.enabled: false

    MwText {
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        font: {
            var f = MwTheme.displayIn(MwTheme.rtl, root.fontSize)
            f.letterSpacing = 0
            return f
        }
        color: root.foreground
    }
}
