#pragma once

#include <QString>

#include <optional>

#include "core/models/app_notification.h"
#include "core/navigation/dest.h"

class AppLocalizations;

namespace mw::common {

// The line a notification is listed under: the server's title, or for the
// kinds that name their sender a sentence around the sender's name. The name
// loses its direction controls first, so it cannot reorder the sentence.
QString notificationTitle(const AppLocalizations& l10n, const AppNotification& notification);
// The icon (MwIcons name) of a kind.
QString notificationIcon(NotificationKind kind);
// Where a tap on a notification of that kind leads; none for other.
std::optional<Dest> notificationTarget(NotificationKind kind);

}  // namespace mw::common
