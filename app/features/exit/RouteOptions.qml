pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Core

// Every route an app can take, as a wrapping row of chips: the page's route
// options, keyed by route key.
Rectangle {
    id: root
    property KeyedListModel options: null
    property string semanticsLabel
    signal pick(string routeKey)

    implicitHeight: flow.implicitHeight + 24
    color: MwTheme.pal.chrome
    border.width: 1
    border.color: MwTheme.pal.border
    radius: 12
    Accessible.role: Accessible.Grouping
    Accessible.ignored: !visible
    Accessible.name: semanticsLabel

    Flow {
        id: flow
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        y: 12
        spacing: 8
        Repeater {
            model: root.options
            MwPressable {
                id: chip
                required property string key
                required property string title
                required property int titleTone
                required property bool hasDot
                required property int dotTone
                required property string trailing
                required property int trailingTone
                required property int borderTone
                required selected
                objectName: "routeOption_" + key
                button: true
                inMutuallyExclusiveGroup: true
                semanticsLabel: title
                minimumHeight: 44
                onTapped: root.pick(chip.key)
                Rectangle {
                    id: chipBox
                    implicitWidth: chipRow.implicitWidth + 28
                    implicitHeight: 40
                    radius: 10
                    color: chip.selected ? Qt.alpha(MwTheme.pal.cyan, 0.12)
                           : chip.hovered ? Qt.alpha(MwTheme.pal.text, 0.04) : "transparent"
                    border.width: 1
                    border.color: chip.selected ? MwTheme.pal.cyan
                                  : MwTheme.toneBorder(MwTheme.pal, chip.borderTone)
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 8
                        Dot {
                            visible: chip.hasDot
                            anchors.verticalCenter: parent.verticalCenter
                            diameter: 7
                            color: MwTheme.toneFill(MwTheme.pal, chip.dotTone)
                        }
                        MwText {
                            horizontalAlignment: Text.AlignLeft
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: chip.title
                            font: MwTheme.body(13, chip.selected ? 600 : 400)
                            color: MwTheme.toneText(MwTheme.pal, chip.titleTone)
                        }
                        MwText {
                            horizontalAlignment: Text.AlignLeft
                            visible: text.length > 0
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: chip.trailing
                            font: MwTheme.mono(11)
                            color: MwTheme.toneText(MwTheme.pal, chip.trailingTone)
                        }
                    }
                }
                MwFocusRing { target: chipBox; states: chip.interactionStates }
            }
        }
    }
}
