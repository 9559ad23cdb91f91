#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <optional>

#include "core/local/app_info.h"
#include "core/local/app_route.h"
#include "core/models/exit_nodes.h"

class AppLocalizations;
class LocalNode;
class MwPalette;
class PruvelStore;

namespace mw::exits {

// One choice of route, as the route picker sheet and the inline route
// options of the rules card show it.
struct RouteOption {
  AppRoute route;
  QString title;
  QColor titleColor;
  std::optional<QColor> dot;
  QString trailing;
  QColor trailingColor;
  std::optional<QColor> border;  // none: the control's own border
  bool selected = false;

  QVariantMap toVariant() const;
};

enum class OptionStyle {
  sheet,  // trailing: the exit's latency in its latency colour
  chips,  // trailing: the latency, "relay " before a relayed one, muted
};

// Direct, every available exit in order, then Block; the one equal to
// `current` is selected (none when it routes through an exit not offered).
QList<RouteOption> routeOptions(const AppLocalizations& l10n, const MwPalette& pal,
                                const ExitNodes& nodes, const std::optional<QString>& thisDeviceId,
                                const AppRoute& current, OptionStyle style);

QVariantMap appVariant(const AppInfo& app);

// Reads the apps that can get a rule, then (while `context` lives) opens the
// "Add an app" dialog over them. The chosen app, or none when cancelled,
// dismissed or the context went away. `installed` is accepted for the
// add-app buttons and selects the same running apps.
QCoro::Task<std::optional<AppInfo>> showAppPicker(QPointer<QObject> context, LocalNode& node,
                                                  bool installed = false);

// Opens the route sheet for `appName`; the picked route, or none when the
// sheet was dismissed. The sheet shows the choices as they were on opening.
QCoro::Task<std::optional<AppRoute>> showRoutePicker(QPointer<QObject> context,
                                                     const PruvelStore& store, AppRoute current,
                                                     QString appName);

}  // namespace mw::exits
