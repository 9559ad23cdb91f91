import QtQuick
import Marrowin.Ui

// Cards, rows, key/value tiles, ping bars, dashed outlines and a stretch row.
Column {
    width: 640
    spacing: 16
    PageTitle { width: parent.width; size: 22; text: MwTheme.rtl ? "الأجهزة" : "Devices" }
    SectionLabel { width: parent.width; text: MwTheme.rtl ? "أجهزتك" : "Your devices"; trailing: "3" }
    MwCard {
        width: parent.width
        Column {
            spacing: 10
            CardTitle {
                width: parent.width
                text: MwTheme.rtl ? "هذا الحاسوب" : "This PC"
                MwIcon { icon: "more"; size: 18 }
            }
            Row {
                spacing: 10
                KvTile { width: 200; key: MwTheme.rtl ? "العنوان" : "Address"; value: "100.64.0.12" }
                KvTile { width: 200; dense: true; key: "DNS"; value: "laptop.mesh.example" }
            }
        }
    }
    MwRow {
        width: parent.width
        minimumHeight: 56
        color: MwTheme.pal.surface
        interactive: true
        semanticsLabel: MwTheme.rtl ? "صف قابل للنقر" : "A pressable row"
        // Shown focused from the keyboard (the gallery poses it).
        objectName: "pose.focus"
        MwText {
            text: MwTheme.rtl ? "صف قابل للنقر" : "A pressable row"
            font: MwTheme.body(14)
            color: MwTheme.pal.text
        }
    }
    MwRow {
        width: parent.width
        borderColor: MwTheme.pal.border
        MwText {
            text: MwTheme.rtl ? "صف ثابت" : "A plain row"
            font: MwTheme.body(14)
            color: MwTheme.pal.textSoft
        }
    }
    Column {
        spacing: 8
        Repeater {
            model: [null, 0, 35, 250]
            PingBar {
                required property var modelData
                width: 240
                rttMs: modelData === null ? undefined : modelData
                fillColor: MwTheme.pal.green
            }
        }
    }
    StretchRow {
        width: parent.width
        widths: [300, 320]
        MwCard { MwText { text: "short"; color: MwTheme.pal.text; font: MwTheme.body(14) } }
        MwCard {
            Column {
                Repeater {
                    model: 4
                    MwText { text: "line " + (index + 1); color: MwTheme.pal.textSoft; font: MwTheme.body(13) }
                }
            }
        }
    }
    TwoColumnGrid {
        width: parent.width
        KvTile { key: "A"; value: "fd7a:115c:a1e0::1" }
        KvTile { key: "B"; value: "100.64.0.9" }
        KvTile { key: "C"; value: "mesh.example" }
    }
    Row {
        spacing: 12
        DashedBorder {
            width: 200
            height: 64
            radius: 14
            MwText {
                anchors.centerIn: parent
                text: MwTheme.rtl ? "أضف جهازاً" : "Add a device"
                font: MwTheme.body(13)
                color: MwTheme.pal.textMuted
            }
        }
        DashedBorder {
            color: MwTheme.pal.cyan
            radius: 0
            Rectangle { width: 120; height: 64; color: "transparent" }
        }
        DashedBorder {
            width: 64
            height: 64
            radius: 32
            color: MwTheme.pal.violet
        }
    }
}
