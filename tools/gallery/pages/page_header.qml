import QtQuick
import Marrowin.Ui
import Marrowin.Features.Common

// The desktop page header at 720 px (actions beside the title) and 719 px
// (actions below it), stacked and inline, and without actions.
Column {
    property var widths: [768, 767]
    width: parent ? parent.width : 720
    spacing: 28

    PageHeader {
        width: parent.width
        title: MwTheme.rtl ? "الأجهزة" : "Devices"
        subtitle: MwText {
            text: MwTheme.rtl ? "4 أجهزة · 3 متصلة" : "4 devices · 3 online"
            textFormat: Text.PlainText
            font: MwTheme.body(14)
            color: MwTheme.pal.textMuted
        }
        actions: [
            MwButton { kind: ButtonKind.Outline; icon: "refresh"; label: MwTheme.rtl ? "تحديث" : "Refresh" },
            MwButton { icon: "plus"; label: MwTheme.rtl ? "إضافة جهاز" : "Add device" }
        ]
    }
    PageHeader {
        width: parent.width
        inline: true
        title: MwTheme.rtl ? "الألعاب" : "Gaming"
        subtitle: StatusChip { text: MwTheme.rtl ? "غرفتان" : "2 rooms"; tone: Tone.Violet; size: ChipSize.Sm }
        actions: [
            MwButton { icon: "plus"; label: MwTheme.rtl ? "إنشاء غرفة" : "Create room" }
        ]
    }
    PageHeader {
        width: parent.width
        title: "DNS"
        subtitle: MwText {
            text: MwTheme.rtl ? "بلا إجراءات" : "No actions"
            textFormat: Text.PlainText
            font: MwTheme.body(14)
            color: MwTheme.pal.textMuted
        }
    }
}
