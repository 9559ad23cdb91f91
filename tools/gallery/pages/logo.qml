import QtQuick
import Marrowin.Ui

// Logo variants (animated ones shown still) and the Google mark.
Column {
    spacing: 18
    Row {
        spacing: 24
        Repeater {
            model: ["small", "full", "hero", "mono"]
            Column {
                required property string modelData
                spacing: 6
                PruvelLogo { size: 64; variant: parent.modelData; animate: true }
                MwText {
                    text: parent.modelData
                    font: MwTheme.mono(11)
                    color: MwTheme.pal.textMuted
                }
            }
        }
    }
    Row {
        spacing: 24
        PruvelLogo { size: 20; animate: true }
        PruvelLogo { size: 21; animate: true }
        PruvelLogo { size: 32 }
        PruvelLogo { size: 120; variant: "hero"; animate: true }
        GoogleMark { size: 18 }
        GoogleMark { size: 48 }
    }
}
