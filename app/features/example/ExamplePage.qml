pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Example

// The example area's page: lays out what ExamplePageModel says and forwards
// the user's picks to it; it decides nothing itself.
Item {
    id: page
    property alias model: pageModel
    // Read from the scope by default; tests and the gallery may hand one in.
    property PruvelStore store: PruvelScope.store

    Rectangle {
        anchors.fill: parent
        color: MwTheme.pal.bg
    }

    ExamplePageModel {
        id: pageModel
        store: page.store
    }

    Column {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 12

        PageTitle {
            objectName: "exampleTitle"
            width: parent.width
            text: pageModel.title
        }
        MwText {
            objectName: "exampleSummary"
            width: parent.width
            textFormat: Text.PlainText
            font: MwTheme.body(14)
            color: MwTheme.pal.textMuted
            text: pageModel.summary
        }
        EmptyNote {
            visible: pageModel.empty
            width: parent.width
            text: ExampleTexts.exampleEmpty
        }
        Repeater {
            objectName: "exampleList"
            model: pageModel.devices
            delegate: MwRow {
                id: row
                required property string key
                required property string name
                required property bool online
                required property string status
                objectName: "exampleRow_" + key
                width: parent.width
                color: MwTheme.pal.surface
                semanticsLabel: name
                interactive: true
                onTapped: pageModel.choose(row.key)
                Row {
                    spacing: 12
                    Dot {
                        anchors.verticalCenter: parent.verticalCenter
                        color: row.online ? MwTheme.toneFill(MwTheme.pal, Tone.Green) : MwTheme.toneFill(MwTheme.pal, Tone.Red)
                    }
                    MwText {
                        textFormat: Text.PlainText
                        font: MwTheme.body(14, 600)
                        color: MwTheme.pal.text
                        text: row.name
                    }
                    MwText {
                        textFormat: Text.PlainText
                        font: MwTheme.body(13)
                        color: MwTheme.pal.textMuted
                        text: row.status
                    }
                }
            }
        }
    }
}
