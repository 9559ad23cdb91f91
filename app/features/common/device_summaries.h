#pragma once

#include <QString>

#include "core/local/ping_result.h"
#include "core/models/connection.h"
#include "core/models/device.h"
#include "ui/mw_tone.h"

class AppLocalizations;

// The one-line texts that device rows and pages share.
namespace mw::common {

// "—" when shared with nobody; else "2 friends", and " · 1 port" whenever
// the summary has a port count (0 included).
QString sharedSummary(const AppLocalizations& l10n, const Device& device);
// "Exit · Subnet · Game host" as far as the device has those roles; "—".
QString rolesSummary(const AppLocalizations& l10n, const Device& device);
// The roles in lower case, then "relay <REGION>" for a relayed device;
// empty when there is nothing to say.
QString roleSuffix(const AppLocalizations& l10n, const Device& device);

// Actions of a page header stand beside the title from this width on.
inline constexpr double kHeaderInlineActionsWidth = 720;
inline bool headerActionsBeside(double width) {
  return width >= kHeaderInlineActionsWidth;
}

struct Snack {
  QString text;
  bool error = false;
  friend bool operator==(const Snack&, const Snack&) = default;
};
// What a finished ping of `deviceName` shows.
Snack pingSnack(const AppLocalizations& l10n, const QString& deviceName, const PingResult& result);
// What a finished copy of `text` shows.
QString copiedSnack(const AppLocalizations& l10n, const QString& text);

}  // namespace mw::common
