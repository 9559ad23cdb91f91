import QtQuick
import Marrowin.Ui

// One stroke icon (by name, e.g. "chevronRight") at a size in one colour.
MwIconPainter {
    property real size: 20
    width: size
    height: size
    color: MwTheme.pal.textSoft
    // The language decides, not the subtree: an icon outside a mirrored item
    // still points the way Arabic reads.
    rtl: AppLanguage.rtl
    Accessible.ignored: true
}
