pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Exit

// The phone per-app page's routed apps, one box per rule keyed by app with
// its route chip; a tap on the chip reports the rule's key.
Column {
    id: section
    property KeyedListModel rows: null
    signal chooseRoute(string key)
    spacing: 6
    Accessible.role: Accessible.Grouping
    Accessible.ignored: !visible
    Accessible.name: ExitTexts.exitRoutedApps
    SectionLabel {
        width: parent.width
        text: ExitTexts.exitRoutedApps
        trailing: ExitTexts.exitExitsVia
    }
    Item { width: 1; height: 2 }
    Repeater {
        model: section.rows
        Rectangle {
            id: ruleBox
            required property string key
            required property string name
            required property string monogram
            required property string background
            required property string foreground
            required property string rate
            required property int rateTone
            required property routeLook chip
            objectName: "appRule_" + key
            width: parent.width
            height: Math.max(60, 24 + Math.max(monogram.height, chip.height))
            radius: 14
            color: MwTheme.pal.surface
            // The monogram keeps its letters unmirrored, so a holder places it.
            Item {
                id: monogram
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                Monogram {
                    fontSize: 13
                    text: ruleBox.monogram
                    background: MwKit.hexColor(ruleBox.background)
                    foreground: MwKit.hexColor(ruleBox.foreground)
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: monogram.right
                anchors.leftMargin: 12
                anchors.right: chip.left
                anchors.rightMargin: 8
                MwText {
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    textFormat: Text.PlainText
                    text: ruleBox.name
                    font: MwTheme.body(14, 600)
                    color: MwTheme.pal.text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                LtrText {
                    width: parent.width
                    text: ruleBox.rate
                    font: MwTheme.mono(11)
                    color: MwTheme.toneText(MwTheme.pal, ruleBox.rateTone)
                }
            }
            RouteChip {
                id: chip
                objectName: "routeChip_" + ruleBox.key
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                chip: ruleBox.chip
                onTapped: section.chooseRoute(ruleBox.key)
            }
        }
    }
}
