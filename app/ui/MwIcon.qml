import QtQuick
import Marrowin.Ui

// One stroke icon (by name, e.g. "chevronRight") at a size in one colour.
MwIconPainter {
    property real size: 20
    width: size
    height: size
    color: MwTheme.pal.textSoft
    rtl: LayoutMirroring.enabled
    Accessible.ignored: true
}
