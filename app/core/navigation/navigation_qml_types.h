#pragma once

// The Marrowin.Navigation QML names of the navigation types defined without
// QML in mind (the controller uses them below the views), so the views, the
// view-models' properties and the ahead-of-time compiler know them.

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>
#include <QAbstractItemModel>
#include <QJSEngine>

#include "core/navigation/dest.h"
#include "core/navigation/navigator.h"
#include "core/navigation/route.h"
#include "core/navigation/route_future.h"
#include "core/navigation/route_stack.h"
#include "core/navigation/route_type.h"
#include "core/navigation/shell_hub.h"

// The route host's model derives from it; the QML tools know it from no
// module this one depends on.
struct AbstractItemModelForeign {
  Q_GADGET
  QML_FOREIGN(QAbstractItemModel)
  QML_ANONYMOUS
};

struct NavigatorForeign {
  Q_GADGET
  QML_FOREIGN(Navigator)
  QML_NAMED_ELEMENT(Navigator)
  QML_SINGLETON

 public:
  static Navigator* create(QQmlEngine*, QJSEngine*) {
    Navigator* navigator = Navigator::instance();
    QJSEngine::setObjectOwnership(navigator, QJSEngine::CppOwnership);
    return navigator;
  }
};

struct RouteStackForeign {
  Q_GADGET
  QML_FOREIGN(RouteStack)
  QML_NAMED_ELEMENT(RouteStack)
  QML_UNCREATABLE("The route host creates the route stack.")
};

struct ShellHubForeign {
  Q_GADGET
  QML_FOREIGN(ShellHub)
  QML_NAMED_ELEMENT(ShellHub)
  QML_UNCREATABLE("The root view creates the one hub: read Navigator.hub.")
};

struct RouteFutureForeign {
  Q_GADGET
  QML_FOREIGN(RouteFuture)
  QML_VALUE_TYPE(routeFuture)
};

// Routes.Page, Routes.Dialog, Routes.Sheet, Routes.Panel.
namespace RoutesForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(Routes)
QML_NAMED_ELEMENT(Routes)
}  // namespace RoutesForeign

// Dest.Friends, MobileTab.Gaming, RouteType.AddDeviceDialog, ScreenType.DesktopDns.
namespace DestForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(Destinations)
QML_NAMED_ELEMENT(Dest)
}  // namespace DestForeign

namespace MobileTabForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(MobileTabs)
QML_NAMED_ELEMENT(MobileTab)
}  // namespace MobileTabForeign

namespace RouteTypeForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(RouteTypes)
QML_NAMED_ELEMENT(RouteType)
}  // namespace RouteTypeForeign

namespace ScreenTypeForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(ScreenTypes)
QML_NAMED_ELEMENT(ScreenType)
}  // namespace ScreenTypeForeign
