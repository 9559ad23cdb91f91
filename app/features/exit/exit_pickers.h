#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

#include "core/local/app_info.h"
#include "core/local/app_route.h"
#include "core/models/exit_nodes.h"
#include "core/state/keyed_list_model.h"
#include "ui/mw_tone.h"

class AppLocalizations;
class LocalNode;

namespace mw::exits {

// One choice of route, as the route picker sheet and the inline route
// options of the rules card show it.
struct RouteOption {
  AppRoute route;
  QString title;
  MwTone titleTone = MwTone::Text;
  std::optional<MwTone> dot = std::nullopt;  // none: the option shows no dot
  QString trailing = {};
  MwTone trailingTone = MwTone::Muted;
  // Neutral: the control's own border.
  MwTone borderTone = MwTone::Neutral;
  bool selected = false;

  // The roles of `row`, for the model that lists options.
  static const QList<QByteArray>& roles();
  // Keyed by the route key.
  KeyedListModel::Row row(const KeyedListModel& model) const;
};

enum class OptionStyle {
  sheet,  // trailing: the exit's latency in its latency tone
  chips,  // trailing: the latency, "relay " before a relayed one, muted;
          // Block outlined red
};

// Direct, every available exit in order, then Block; the one equal to
// `current` is selected (none when it routes through an exit not offered).
QList<RouteOption> routeOptions(const AppLocalizations& l10n, const ExitNodes& nodes,
                                const std::optional<QString>& thisDeviceId, const AppRoute& current,
                                OptionStyle style);

// Opens the "Add an app" dialog over the apps that can get a rule. The
// chosen app, or none when cancelled, dismissed, the context went away or
// the app is no longer among them. `installed` is accepted for the add-app
// buttons and selects the same running apps.
QCoro::Task<std::optional<AppInfo>> showAppPicker(QPointer<QObject> context, LocalNode& node,
                                                  bool installed = false);

// Opens the route sheet for the rule of `appId` (kEverythingElseId: the
// default route), with `current` selected; the picked route, or none when
// the sheet was dismissed.
QCoro::Task<std::optional<AppRoute>> showRoutePicker(QPointer<QObject> context, QString appId,
                                                     AppRoute current);

}  // namespace mw::exits
