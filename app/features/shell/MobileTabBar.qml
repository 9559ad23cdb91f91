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
                id: tabItem
                required property int tab
                required property string icon
                required property string label
                required property bool gaming
                readonly property bool current: bar.model.tab === tabItem.tab
                readonly property color ink: current ? (tabItem.gaming ? MwTheme.pal.violetText
                                                                       : MwTheme.pal.cyanText)
                                                     : MwTheme.pal.textMuted
                objectName: "tab_" + tabItem.tab
                width: row.width / 4
                height: row.height
                fillWidth: true
                button: true
                selected: current
                semanticsLabel: tabItem.label
                excludeSemantics: true
                minimumWidth: 44
                minimumHeight: 44
                onTapped: bar.model.tab = tabItem.tab

                Item {
                    implicitWidth: 60
                    implicitHeight: 56
                    MwFocusRing { target: focusBox; states: tabItem.interactionStates }
                    Item { id: focusBox; anchors.fill: parent; anchors.margins: 2 }
                    Column {
                        anchors.centerIn: parent
                        spacing: 4
                        MwIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            icon: tabItem.icon
                            size: 22
                            color: tabItem.ink
                        }
                        MwText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: tabItem.label
                            textFormat: Text.PlainText
                            font: MwTheme.body(11, tabItem.current ? 700 : 500)
                            color: tabItem.ink
                            maximumLineCount: 1
                        }
                    }
                }
            }
        }
    }
}
