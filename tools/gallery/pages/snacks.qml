import QtQuick
import Marrowin.Ui

// The snack messenger at 900 and 899 px: 440 wide, then the full width.
Item {
    property var widths: [900, 899]
    implicitWidth: 852
    implicitHeight: 260
    Rectangle {
        anchors.fill: parent
        color: MwTheme.pal.surface
        radius: 12
    }
    FeedbackHost { id: host }
    Component.onCompleted: Qt.callLater(function() {
        Feedback.showSnack(MwTheme.rtl ? "خدمة الخلفية الخاصة بـ Marrowin لا تعمل."
                                       : "The Marrowin background service isn’t running.", true)
    })
}
