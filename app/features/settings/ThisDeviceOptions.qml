pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Marrowin.Features.Settings

// One radio row per device the account could call this PC, inside the
// settings page's column.
Repeater {
    id: options
    required property SettingsScreenModel page
    model: options.page.deviceOptions
    delegate: OptionRow {
        id: option
        required property string key
        required property string name
        // The row's own subtitle, given by the role of that name.
        required subtitle
        required property bool selected
        objectName: "deviceOption_" + option.key
        Layout.fillWidth: true
        deviceName: option.name
        isSelected: option.selected
        onChosen: options.page.chooseThisDevice(option.key)
    }
}
