import QtQuick
import Marrowin.Ui

// Frames one gallery page on the page background, mirrored in Arabic.
Rectangle {
    id: root
    property url page
    property int pageWidth: 0
    readonly property alias item: loader.item

    color: MwTheme.pal.bg
    width: pageWidth > 0 ? pageWidth : loader.implicitWidth + 48
    height: loader.implicitHeight + 48
    LayoutMirroring.enabled: MwTheme.rtl
    LayoutMirroring.childrenInherit: true

    Loader {
        id: loader
        x: 24
        y: 24
        width: root.pageWidth > 0 ? root.pageWidth - 48 : implicitWidth
        source: root.page
    }
}
