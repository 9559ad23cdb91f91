pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Navigation // qmllint disable unused-imports
import Marrowin.Features.Common
import Marrowin.Features.Settings

// The open-source licences, opened from the About card: one card per
// package, its licence below its name, one text per paragraph.
MobilePage {
    id: page
    objectName: "licensePage"
    title: licenses.title
    gap: 12
    // Opened over the whole window on both layouts; it opens on its text,
    // so Space and the arrows read on at once, and Shift+Tab reaches Back.
    bodyStop: true

    LicensePageModel {
        id: licenses
    }

    Item {
        width: parent ? parent.width : 0
        height: sections.implicitHeight
        Column {
            id: sections
            anchors.left: parent.left
            // Long lines are hard to read: the text keeps to a column.
            width: Math.min(parent.width, 760)
            spacing: 12
            Repeater {
                model: licenses.entries
                delegate: MwCard {
                    id: section
                    required property string name
                    required property var paragraphs
                    required property bool leftToRight
                    required property int index
                    objectName: "licenseSection_" + index
                    LayoutMirroring.enabled: MwTheme.rtl && !section.leftToRight
                    LayoutMirroring.childrenInherit: true
                    width: sections.width
                    implicitHeight: sectionColumn.implicitHeight + 2 * padding
                    Column {
                        id: sectionColumn
                        width: parent.width
                        // Paragraphs stand apart; each is one wrapped text.
                        spacing: 8
                        MwText {
                            objectName: "licenseName"
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: section.name
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: MwTheme.body(16, 700)
                            color: MwTheme.pal.text
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        Item { width: 1; height: 2 }
                        Repeater {
                            model: section.paragraphs
                            delegate: MwText {
                                required property string modelData
                                width: sectionColumn.width
                                horizontalAlignment: Text.AlignLeft
                                text: modelData
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: MwTheme.body(13)
                                color: MwTheme.pal.textSoft
                            }
                        }
                    }
                }
            }
        }
    }
}
