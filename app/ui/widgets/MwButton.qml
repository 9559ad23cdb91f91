import QtQuick
import QtQuick.Layouts
import Marrowin.Ui

// The app's button in seven kinds. `interactive: false` or `enabled: false`
// is a button without an action (faded); `loading` shows a spinner and
// ignores taps at full opacity.
MwPressable {
    id: root

    property string label
    property string icon
    property Component googleMark: null
    property int kind: ButtonKind.Primary
    property real buttonHeight: 44
    property bool expand: false
    property real radius: -1
    property real fontSize: 15
    property int fontWeight: 600
    property real sidePadding: -1
    property bool loading: false
    property color borderColor: "transparent"
    property color foregroundColor: "transparent"

    readonly property color effectiveForeground: foregroundColor.a > 0
        ? foregroundColor : MwKit.buttonForeground(MwTheme.pal, kind)
    readonly property color effectiveBorder: borderColor.a > 0
        ? borderColor : MwKit.buttonBorder(MwTheme.pal, kind)

    enabled: interactive && !loading
    button: true
    minimumWidth: expand ? 0 : 44
    minimumHeight: 44
    fillWidth: expand
    Layout.fillWidth: expand
    semanticsLabel: label
    // A caller's `enabled: false` replaces the binding above, so the fade
    // reads `enabled` too; a disabled ancestor (a page going away) leaves
    // the button as it is.
    // (Qt's Item.enabled is not final, so the compiler leaves this binding.)
    // qmllint disable compiler
    readonly property bool faded: !loading
        && (!interactive || (!enabled && (parent === null || parent.enabled)))
    // qmllint enable compiler
    opacity: MwKit.buttonOpacity(!faded, loading)
    Behavior on opacity { enabled: Motion.animationsAllowed; NumberAnimation { duration: 120 } }

    Item {
        implicitWidth: box.implicitWidth
        implicitHeight: box.implicitHeight

        MwFocusRing { target: box; states: root.interactionStates }

        Rectangle {
            id: box
            objectName: "buttonBox"
            readonly property real pad: root.sidePadding >= 0 ? root.sidePadding
                                                              : MwKit.buttonSidePadding(root.buttonHeight)
            anchors.fill: parent
            implicitHeight: root.buttonHeight
            implicitWidth: row.implicitWidth + 2 * pad
            radius: root.radius >= 0 ? root.radius : MwKit.buttonRadius(root.buttonHeight)
            color: MwKit.buttonFill(MwTheme.pal, root.kind, root.interactionStates)
            border.width: root.effectiveBorder.a > 0 ? 1 : 0
            border.color: root.effectiveBorder

            // Leading mark, gap, label: centred, the label elided to fit. The
            // mark stands at the reading start: anchors mirror, an x would not.
            Item {
                id: row
                readonly property real lead: leadView.active ? leadView.width + gap : 0
                readonly property real gap: root.loading || root.googleMark === null ? 8 : 10
                anchors.centerIn: parent
                implicitWidth: lead + labelText.implicitWidth
                width: Math.min(implicitWidth, box.width - 2 * box.pad)
                height: Math.max(leadView.height, labelText.implicitHeight)

                Loader {
                    id: leadView
                    objectName: "buttonLead"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    active: root.loading || root.googleMark !== null || root.icon.length > 0
                    sourceComponent: root.loading ? root.spinnerComponent
                                   : (root.googleMark !== null ? root.googleMark : root.iconComponent)
                }
                MwText {
                    id: labelText
                    objectName: "buttonLabel"
                    anchors.left: parent.left
                    anchors.leftMargin: row.lead
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, row.width - row.lead)
                    text: root.label
                    textFormat: Text.PlainText
                    font: MwTheme.body(root.fontSize, root.fontWeight)
                    color: root.effectiveForeground
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
            }
        }
    }

    // The Loader above creates these in a context of its own; Qt 6.4's qmllint
    // cannot see that they read this file's ids from there.
    // qmllint disable unqualified compiler
    readonly property Component spinnerComponent: Component {
        MwSpinner { size: 16; color: root.effectiveForeground }
    }
    readonly property Component iconComponent: Component {
        MwIcon {
            icon: root.icon
            size: MwKit.buttonIconSize(root.fontSize)
            color: root.effectiveForeground
        }
    }
    // qmllint enable unqualified compiler
}
