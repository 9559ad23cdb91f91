#pragma once

#include <QtQml/qqmlregistration.h>
#include <QVariantList>

#include "gaming_page_model.h"

// The view-model of MobileGamingTab: my rooms as tiles (or the no-room box
// once the store has loaded), then what every gaming page shows.
class MobileGamingModel : public GamingPageModel {
  Q_OBJECT
  QML_ELEMENT
  // [{id, name, abbr, live, gameLine, label, members: [{id, name, avatar}]}]
  Q_PROPERTY(QVariantList rooms READ rooms NOTIFY changed)
  Q_PROPERTY(bool showNoRoom READ showNoRoom NOTIFY changed)

 public:
  explicit MobileGamingModel(QObject* parent = nullptr) : GamingPageModel(parent) {}

  QVariantList rooms() const;
  bool showNoRoom() const;
  QVariantList friendRooms() const override;

  Q_INVOKABLE void refresh();
};
