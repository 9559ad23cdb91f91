pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Marrowin.Ui

// The one interaction primitive under every clickable control. Content binds
// to `states` (or hovered / pressed / focused); `onTapped` is the tap action,
// and `interactive: false` is a control without one. `toggle` and
// `checkable` say what the control is (a switch, a check box), `toggled` and
// `checked` its value, so an off switch still reads as a switch.
MwPressableArea {
    id: root

    property bool interactive: true
    property string semanticsLabel
    property string tooltip
    // How long the pointer rests before the tooltip shows.
    property int tooltipDelay: MwTheme.tooltipDelay
    property bool button: false
    property bool toggle: false
    property bool checkable: false
    property bool inMutuallyExclusiveGroup: false
    property bool excludeSemantics: false

    enabled: interactive
    rtl: LayoutMirroring.enabled

    Accessible.role: root.button ? Accessible.Button
                   : (root.inMutuallyExclusiveGroup ? Accessible.RadioButton
                   : (root.toggle || root.checkable ? Accessible.CheckBox : Accessible.Pane))
    Accessible.name: root.semanticsLabel
    Accessible.checkable: root.toggle || root.checkable || root.inMutuallyExclusiveGroup
    Accessible.checked: (root.toggle && root.toggled) || (root.checkable && root.checked)
                        || root.selected
    Accessible.selected: root.selected
    Accessible.focusable: root.interactive
    Accessible.ignored: !root.visible
    Accessible.onPressAction: root.activate()
    Accessible.onToggleAction: root.activate()

    // The content's own nodes (a badge's count, a label already given as the
    // semantics label) are hidden from assistive technology.
    onExcludeSemanticsChanged: if (excludeSemantics) MwKit.hideSemantics(root)
    Component.onCompleted: if (excludeSemantics) MwKit.hideSemantics(root)

    // Made the first time the pointer rests on a control with a tooltip:
    // most controls never show one, and a popup for each cost the devices
    // page a few hundred objects. Held in a property: the default property
    // is the content.
    property T.ToolTip tooltipPopup: null
    readonly property bool tooltipWanted: root.tooltip.length > 0 && root.hovered
    onTooltipWantedChanged: {
        if (root.tooltipWanted && root.tooltipPopup === null)
            root.tooltipPopup = tooltipComponent.createObject(root) as T.ToolTip
    }
    readonly property Component tooltipComponent: Component {
        T.ToolTip {
            id: tip
            parent: root
            visible: root.tooltipWanted
            delay: root.tooltipDelay
            text: root.tooltip
            // Below the control, so a control under the title bar keeps the
            // bar's buttons clear; inside the window, where a tooltip that
            // does not fit below flips above.
            y: root.height + 6
            x: (root.width - implicitWidth) / 2
            margins: 0
            padding: 6
            leftPadding: 8
            rightPadding: 8
            implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
            implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
            closePolicy: T.Popup.NoAutoClose
            contentItem: Text {
                text: tip.text
                textFormat: Text.PlainText
                font: MwTheme.body(12)
                color: MwTheme.pal.text
                Accessible.ignored: true
            }
            background: Rectangle {
                color: MwTheme.pal.surfaceInset
                border.width: 1
                border.color: MwTheme.pal.border
                radius: 8
            }
        }
    }
}
