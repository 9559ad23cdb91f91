#pragma once

// The Marrowin.Core QML names of types defined without QML in mind, so
// views and the ahead-of-time compiler know what the scopes carry.

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include "core/state/app_controller.h"
#include "core/state/keyed_list_model.h"
#include "core/state/pruvel_store.h"

struct AppControllerForeign {
  Q_GADGET
  QML_FOREIGN(AppController)
  QML_NAMED_ELEMENT(AppController)
  QML_UNCREATABLE("The app has one controller: read AppScope.controller.")
};

struct PruvelStoreForeign {
  Q_GADGET
  QML_FOREIGN(PruvelStore)
  QML_NAMED_ELEMENT(PruvelStore)
  QML_UNCREATABLE("Stores belong to the controller's sessions: read PruvelScope.store.")
};

struct KeyedListModelForeign {
  Q_GADGET
  QML_FOREIGN(KeyedListModel)
  QML_NAMED_ELEMENT(KeyedListModel)
  QML_UNCREATABLE(
      "A page's list belongs to its view-model: read the rows the view-model offers "
      "(pageModel.devices).")
};
