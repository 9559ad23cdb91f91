import QtQuick
import Marrowin.Ui

// Error banner, empty notes and a dialog.
Column {
    width: 640
    spacing: 16
    ErrorBanner {
        width: parent.width
        message: MwTheme.rtl ? "تعذّر الوصول إلى الخادم. تحقّق من العنوان ومن اتصالك."
                             : "Can’t reach the server. Check the address and your connection."
        retryable: true
    }
    ErrorBanner {
        width: parent.width
        message: MwTheme.rtl ? "انتهت جلستك. سجّل الدخول مجدداً." : "Your session ended. Sign in again."
    }
    EmptyNote {
        width: parent.width
        icon: "inbox"
        text: MwTheme.rtl ? "لا توجد طلبات صداقة بعد." : "No friend requests yet."
    }
    EmptyNote {
        width: parent.width
        text: MwTheme.rtl ? "لا شيء هنا." : "Nothing here."
    }
    Item {
        width: parent.width
        height: dialog.height
        MwDialog {
            id: dialog
            maxWidth: 460
            anchors.horizontalCenter: parent.horizontalCenter
            title: MwTheme.rtl ? "إزالة الجهاز؟" : "Remove device?"
            MwText {
                text: Feedback.richMessage(MwTheme.rtl
                    ? "سيُزال **laptop-01** من شبكتك ولن يتمكن أصدقاؤك من الوصول إليه."
                    : "**laptop-01** leaves your mesh and friends lose access to it.",
                    MwTheme.pal.text)
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                font: MwTheme.body(14)
                lineHeightMode: Text.FixedHeight
                lineHeight: MwTheme.lineHeight(font.pixelSize, 1.5)
                color: MwTheme.pal.textSoft
            }
            actions: [
                MwButton { kind: ButtonKind.Outline; label: Feedback.cancelLabel },
                MwButton { kind: ButtonKind.Danger; label: MwTheme.rtl ? "إزالة" : "Remove" }
            ]
        }
    }
}
