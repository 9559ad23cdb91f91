import QtQuick
import Marrowin.Ui
import Marrowin.Features.Gaming

// A game's square art: diagonal stripes and its abbreviation, always laid
// out left to right.
Item {
    id: root
    property string abbr
    property real size: 76
    property real radius: 16
    property real stripeWidth: 8

    implicitWidth: size
    implicitHeight: size

    Item {
    anchors.fill: parent
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    RoomStripes {
        anchors.fill: parent
        radius: root.radius
        background: MwTheme.pal.gamingStripeA
        stripe: MwTheme.pal.gamingStripeB
        stripeWidth: root.stripeWidth
    }
    MwText {
        anchors.centerIn: parent
        text: root.abbr
        textFormat: Text.PlainText
        font: MwTheme.displayIn(MwTheme.rtl, Math.max(1, root.size * 0.22))
        color: MwTheme.pal.violetMuted
    }
    }
}
