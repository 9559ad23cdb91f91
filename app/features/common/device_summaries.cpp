/*
 * Builds the short device texts and snack contents from a device or a ping result. Each function
 * looks its words up through the localizations passed in and keeps no state, so a language change
 * takes effect when the caller asks again.
 */
#include "device_summaries.h"

#include <QStringList>

#include "l10n/app_localizations.h"
#include "l10n/gen/common_views_texts.h"
#include "l10n/gen/format_texts.h"
#include "ui/format/fmt.h"
#include "ui/format/ltr.h"

namespace mw::common {

namespace {
const QString kDot = QStringLiteral(" · ");
}  // namespace

QString sharedSummary(const AppLocalizations& l10n, const Device& device) {
  const ShareSummary& s = device.shareSummary();
  // Friends decide alone: 0 friends with 3 ports still gives the dash.
  if (s.friends() <= 0) return CommonViewsTexts::of(l10n).noneDash();
  QString out = CommonViewsTexts::of(l10n).sharedFriends(static_cast<int>(s.friends()));
  // Tests whether a count is present, not its value, so 0 ports are still named.
  if (s.ports()) out += kDot + CommonViewsTexts::of(l10n).sharedPorts(static_cast<int>(*s.ports()));
  return out;
}

QString rolesSummary(const AppLocalizations& l10n, const Device& device) {
  const DeviceRoles& r = device.roles();
  QStringList parts;
  if (r.exitNode()) parts << CommonViewsTexts::of(l10n).roleExitTitle();
  if (r.subnetRouter()) parts << CommonViewsTexts::of(l10n).roleSubnetTitle();
  if (r.gameHost()) parts << CommonViewsTexts::of(l10n).roleGameHostTitle();
  return parts.isEmpty() ? CommonViewsTexts::of(l10n).noneDash() : parts.join(kDot);
}

QString roleSuffix(const AppLocalizations& l10n, const Device& device) {
  const DeviceRoles& r = device.roles();
  QStringList parts;
  if (r.exitNode()) parts << CommonViewsTexts::of(l10n).roleExitLower();
  if (r.subnetRouter()) parts << CommonViewsTexts::of(l10n).roleSubnetLower();
  if (r.gameHost()) parts << CommonViewsTexts::of(l10n).roleGameHostLower();
  // The relay part comes after the roles, so a relayed exit node reads as its role, the dot, then
  // the relay region.
  if (device.connection().type() == ConnectionType::relay) {
    parts << FormatTexts::of(l10n).fmtRelayViaLower(
        mw::ui::ltr(mw::fmt::relayRegion(device.connection())));
  }
  // Joining no parts gives an empty string, where rolesSummary() gives a dash.
  return parts.join(kDot);
}

Snack pingSnack(const AppLocalizations& l10n, const QString& deviceName, const PingResult& result) {
  const QString name = mw::ui::ltr(deviceName);
  // A missing round-trip time means no answer, whatever type the result carries; this must come
  // before the time is dereferenced below.
  if (!result.rttMs) return {CommonViewsTexts::of(l10n).pingNoAnswer(name), true};
  const QString ms = mw::fmt::fmtMs(l10n, *result.rttMs);
  if (result.type == ConnectionType::relay) {
    // A missing region becomes an empty string, and "fra" is shown as "FRA".
    return {CommonViewsTexts::of(l10n).pingRelayResult(
                name, ms, mw::ui::ltr(result.relayRegion.value_or(QString()).toUpper())),
            false};
  }
  // Any answer not marked as relay gets the direct wording, an unknown type included.
  return {CommonViewsTexts::of(l10n).pingDirectResult(name, ms), false};
}

QString copiedSnack(const AppLocalizations& l10n, const QString& text) {
  return CommonViewsTexts::of(l10n).copiedText(mw::ui::ltr(text));
}

}  // namespace mw::common
