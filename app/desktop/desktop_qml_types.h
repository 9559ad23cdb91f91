#pragma once

namespace mw::desktop {

// Registers the types of the module Marrowin.Desktop (the tray host that
// TrayIcon.qml binds to) before a host loads one of its files; once is
// enough, and later calls do nothing.
void registerQmlTypes();

}  // namespace mw::desktop
