pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui

// Every route an app can take, as a wrapping row of chips; `options` are the
// model's route options (key, title, titleColor, hasDot, dotColor, trailing,
// hasBorder, borderColor, selected).
Rectangle {
    id: root
    property var options: []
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
                required property var modelData
                objectName: "routeOption_" + modelData.key
                button: true
                selected: modelData.selected
                inMutuallyExclusiveGroup: true
                semanticsLabel: modelData.title
                minimumHeight: 44
                onTapped: root.pick(chip.modelData.key)
                Rectangle {
                    id: chipBox
                    implicitWidth: chipRow.implicitWidth + 28
                    implicitHeight: 40
                    radius: 10
                    color: chip.modelData.selected ? Qt.alpha(MwTheme.pal.cyan, 0.12)
                           : chip.hovered ? Qt.alpha(MwTheme.pal.text, 0.04) : "transparent"
                    border.width: 1
                    border.color: chip.modelData.selected ? MwTheme.pal.cyan
                                  : chip.modelData.hasBorder ? chip.modelData.borderColor
                                  : MwTheme.pal.borderStrong
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 8
                        Dot {
                            visible: chip.modelData.hasDot
                            anchors.verticalCenter: parent.verticalCenter
                            diameter: 7
                            color: chip.modelData.dotColor
                        }
                        MwText {
                            horizontalAlignment: Text.AlignLeft
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: chip.modelData.title
                            font: MwTheme.body(13, chip.modelData.selected ? 600 : 400)
                            color: chip.modelData.titleColor
                        }
                        MwText {
                            horizontalAlignment: Text.AlignLeft
                            visible: text.length > 0
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: chip.modelData.trailing
                            font: MwTheme.mono(11)
                            color: chip.modelData.trailingColor
                        }
                    }
                }
                MwFocusRing { target: chipBox; states: chip.interactionStates }
            }
        }
    }
}
