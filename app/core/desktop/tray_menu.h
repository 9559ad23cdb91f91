#pragma once

#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

#include "core/local/daemon/daemon_status.h"
#include "l10n/app_localizations.h"

// One entry of the tray icon's menu.
struct TrayItem {
  bool separator = false;
  QString id;
  QString label;
  bool enabled = false;
  bool checked = false;
  // A switch, on or off (the platform menu shows a check box either way).
  bool checkable = false;

  static TrayItem line() { return TrayItem{true, {}, {}, false, false, false}; }
  bool operator==(const TrayItem&) const = default;
};

// The daemon's state in one line, for the tray and the "This PC" card of the
// settings screen; no status at all reads as a stopped background service.
// The device name and mesh address sit in left-to-right isolates.
QString trayStatusLine(const AppLocalizations& l10n, const std::optional<DaemonStatus>& status);

// The tray menu for a status: the status line, the one connection command
// that applies, the unattended switch of a registered device, open and quit.
std::vector<TrayItem> buildTrayMenu(const AppLocalizations& l10n,
                                    const std::optional<DaemonStatus>& status);

// The "items" of the tray channel's "update": one map per entry, with every
// "&" of a label doubled (a single one would mark a keyboard mnemonic).
QVariantList trayItemsToVariant(const std::vector<TrayItem>& items);
