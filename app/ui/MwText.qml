import QtQuick
import Marrowin.Ui

// Every line of text the app shows. Assistive technology reads it as static
// text named by its words (the words of styled text without the markup); a
// hidden line leaves nothing behind. Pages use this, never a bare Text, so a
// line cannot be left out of what a screen reader reads.
Text {
    Accessible.role: Accessible.StaticText
    Accessible.name: textFormat === Text.StyledText || textFormat === Text.RichText
                     ? MwKit.plainText(text) : text
    Accessible.ignored: !visible
}
