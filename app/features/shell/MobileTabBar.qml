pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Features.Shell
import Marrowin.Ui

// The phone's bottom tab bar: four equal tabs above the home-indicator area.
Rectangle {
    id: bar
    objectName: "tabBar"
    property MobileShellModel model
    property real bottomInset: 0

    height: bar.model.tabBarHeight(bottomInset)
    color: MwTheme.pal.chrome
    Accessible.role: Accessible.Grouping
    Accessible.ignored: !visible
    Accessible.name: model.tabsLabel

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 1
        color: MwTheme.pal.divider
    }

    Row {
        id: row
        x: 12
        y: 8
        width: parent.width - 24
        height: parent.height - 8 - bar.model.tabBarBottomPadding(bar.bottomInset)
        Repeater {
            model: bar.model.tabs
            delegate: MwPressable {
                id: tab
                required property var modelData
                readonly property bool current: bar.model.tab === modelData.tab
                readonly property color ink: current ? (modelData.gaming ? MwTheme.pal.violetText
                                                                         : MwTheme.pal.cyanText)
                                                     : MwTheme.pal.textMuted
                objectName: "tab_" + modelData.tab
                width: row.width / 4
                height: row.height
                fillWidth: true
                button: true
                selected: current
                semanticsLabel: modelData.label
                excludeSemantics: true
                minimumWidth: 44
                minimumHeight: 44
                onTapped: bar.model.tab = modelData.tab

                Item {
                    implicitWidth: 60
                    implicitHeight: 56
                    MwFocusRing { target: focusBox; states: tab.interactionStates }
                    Item { id: focusBox; anchors.fill: parent; anchors.margins: 2 }
                    Column {
                        anchors.centerIn: parent
                        spacing: 4
                        MwIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            icon: tab.modelData.icon
                            size: 22
                            color: tab.ink
                        }
                        MwText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: tab.modelData.label
                            textFormat: Text.PlainText
                            font: MwTheme.body(11, tab.current ? 700 : 500)
                            color: tab.ink
                            maximumLineCount: 1
                        }
                    }
                }
            }
        }
    }
}
