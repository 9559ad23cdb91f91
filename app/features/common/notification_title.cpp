/*
 * Chooses the title, icon and destination of a notification from its kind. A title is built from
 * the sender's name and, for some kinds, from values in the JSON data, each of which has a
 * fallback because the data may lack them or hold another type. Each switch leaves a kind without
 * a case of its own to the general answer at the end: the server's title, the bell, or no
 * destination.
 */
#include "notification_title.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/models/shown_text.h"
#include "l10n/app_localizations.h"
#include "l10n/gen/common_views_texts.h"
#include "ui/bidi_controls.h"

namespace mw::common {

namespace {

int countOf(const nlohmann::json& data) {
  const auto it = data.find("count");
  if (it == data.end() || !it->is_number()) return 1;
  // A whole number written as a float counts too; a fraction is not one.
  const double d = it->get<double>();
  // Infinity equals its own truncation, so only the finite check keeps it from passing as a whole
  // number.
  if (!std::isfinite(d) || std::trunc(d) != d) return 1;
  // Converting a double outside the range of int is undefined, so it is clamped first: 1e12
  // becomes 2147483647.
  return static_cast<int>(std::clamp(d, double(std::numeric_limits<int>::min()),
                                     double(std::numeric_limits<int>::max())));
}

// Only a missing or non-string room_name takes the fallback, which is returned as given; a string
// goes through shownText().
QString roomNameOr(const nlohmann::json& data, const QString& fallback) {
  const auto it = data.find("room_name");
  if (it == data.end() || !it->is_string()) return fallback;
  return shownText(QString::fromStdString(it->get<std::string>()));
}

}  // namespace

QString notificationTitle(const AppLocalizations& l10n, const AppNotification& n) {
  if (!n.from()) return n.title();
  const QString name = stripBidiControls(n.from()->name());
  const nlohmann::json& data = n.data();
  switch (n.kind()) {
    case NotificationKind::shareBundle:
      return CommonViewsTexts::of(l10n).ntfShareBundle(name, countOf(data));
    case NotificationKind::friendRequest:
      return CommonViewsTexts::of(l10n).ntfFriendRequest(name);
    case NotificationKind::friendAccepted:
      return CommonViewsTexts::of(l10n).ntfFriendAccepted(name);
    case NotificationKind::roomInvite:
      return CommonViewsTexts::of(l10n).ntfRoomInvite(name, roomNameOr(data, n.title()));
    case NotificationKind::dnsSuggestion:
      return CommonViewsTexts::of(l10n).ntfDnsSuggestion(name);
    // Listed one by one instead of under a default, so a compiler with switch warnings on can
    // point out a kind added later.
    case NotificationKind::shareRevoked:
    case NotificationKind::shareExpired:
    case NotificationKind::capReached:
    case NotificationKind::other:
      break;
  }
  return n.title();
}

QString notificationIcon(NotificationKind kind) {
  switch (kind) {
    case NotificationKind::shareBundle:
    case NotificationKind::shareRevoked:
    case NotificationKind::shareExpired:
      return QStringLiteral("share");
    case NotificationKind::capReached:
      return QStringLiteral("globe");
    case NotificationKind::friendRequest:
    case NotificationKind::friendAccepted:
      return QStringLiteral("userPlus");
    case NotificationKind::roomInvite:
      return QStringLiteral("gamepad");
    case NotificationKind::dnsSuggestion:
      return QStringLiteral("server");
    case NotificationKind::other:
      break;
  }
  return QStringLiteral("bell");
}

// The grouping differs from notificationIcon(): capReached leads to Shares with the share kinds,
// though its icon is the globe and not theirs.
std::optional<Dest> notificationTarget(NotificationKind kind) {
  switch (kind) {
    case NotificationKind::shareBundle:
    case NotificationKind::shareRevoked:
    case NotificationKind::shareExpired:
    case NotificationKind::capReached:
      return Dest::Shares;
    case NotificationKind::friendRequest:
    case NotificationKind::friendAccepted:
      return Dest::Friends;
    case NotificationKind::roomInvite:
      return Dest::Gaming;
    case NotificationKind::dnsSuggestion:
      return Dest::Dns;
    case NotificationKind::other:
      break;
  }
  return std::nullopt;
}

}  // namespace mw::common
