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
        required property var modelData
        objectName: "deviceOption_" + option.modelData.id
        Layout.fillWidth: true
        deviceName: option.modelData.name
        subtitle: option.modelData.subtitle
        isSelected: option.modelData.selected
        onChosen: options.page.chooseThisDevice(option.modelData.id)
    }
}
