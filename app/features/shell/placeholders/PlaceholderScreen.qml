import QtQuick
import Marrowin.Features.Shell
import Marrowin.Ui
import Marrowin.Features.Common

// Components here are created by Loaders (or by another file) and read ids
// of this file. Qt 6.4's qmllint calls every such read unqualified unless the
// file binds its components, and Qt 6.4 refuses to create a bound component
// in the context a Loader makes for it, so the check is off for this file.
// qmllint disable unqualified

// Stands in for a screen that is not built yet: names the screen and shows
// the arguments it was given, so the shells' choices can be seen and tested.
Item {
    id: root
    property string screenName
    property var screenArguments: ({})
    readonly property string argumentText: {
        const parts = []
        for (const key in screenArguments) {
            const v = screenArguments[key]
            parts.push(key + ": " + (v === null || v === undefined ? "none" : String(v)))
        }
        return parts.join("   ")
    }

    objectName: screenName
    implicitWidth: 360
    implicitHeight: 220
    Accessible.role: Accessible.Grouping
    Accessible.name: screenName
    // Pushed as a route of its own (a phone page or sheet): with a header
    // and a way back.
    // and a way back. The home route (the first one, id 1) holds the shells.
    readonly property bool pushed: RouteView.inRoute && RouteView.routeId > 1

    Loader {
        anchors.fill: parent
        anchors.margins: root.pushed ? 0 : 24
        sourceComponent: root.pushed ? page : card
    }
    Component {
        id: page
        MobilePage {
            title: root.screenName
            gap: 16
            Loader {
                width: parent.width
                height: 220
                sourceComponent: card
            }
        }
    }
    Component {
        id: card
    Rectangle {
        implicitHeight: 220
        radius: 18
        color: "transparent"
        border.width: 1
        border.color: MwTheme.pal.borderStrong
        Column {
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 8
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "PLACEHOLDER"
                textFormat: Text.PlainText
                font: MwTheme.mono(11, 700)
                color: MwTheme.pal.amberText
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.screenName
                textFormat: Text.PlainText
                font: MwTheme.display(22)
                color: MwTheme.pal.text
                elide: Text.ElideRight
            }
            Text {
                objectName: "placeholderArguments"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                visible: text.length > 0
                text: root.argumentText
                textFormat: Text.PlainText
                font: MwTheme.mono(12)
                color: MwTheme.pal.textMuted
                wrapMode: Text.Wrap
            }
        }
    }
    }
}
