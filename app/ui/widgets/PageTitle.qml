import QtQuick
import Marrowin.Ui

// A page's heading in the display style.
MwText {
    property real size: 28
    textFormat: Text.PlainText
    // Start-aligned whatever the text; mirrored in right-to-left pages.
    horizontalAlignment: Text.AlignLeft
    wrapMode: Text.Wrap
    font: MwTheme.displayIn(MwTheme.rtl, size)
    lineHeightMode: Text.FixedHeight
    lineHeight: MwTheme.lineHeight(font.pixelSize, MwTheme.displayLineHeight)
    color: MwTheme.pal.text
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
