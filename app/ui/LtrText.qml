import QtQuick
import Marrowin.Ui

// A value shown on its own (address, key): laid out left-to-right, one line,
// elided at its end, aligned to the trailing edge of right-to-left pages.
MwText {
    LayoutMirroring.enabled: false
    textFormat: Text.PlainText
    maximumLineCount: 1
    elide: Text.ElideRight
    horizontalAlignment: MwTheme.rtl ? Text.AlignRight : Text.AlignLeft
    color: MwTheme.pal.text
    font: MwTheme.mono(14)
}
