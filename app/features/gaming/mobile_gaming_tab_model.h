#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/state/keyed_list_model.h"
#include "gaming_page_model.h"

// The view-model of MobileGamingTab: my rooms as tiles (or the no-room box
// once the store has loaded), then what every gaming page shows.
class MobileGamingTabModel : public GamingPageModel {
  Q_OBJECT
  QML_ELEMENT
  // Keyed by room id: name, abbr, live, gameLine, label, members (a list of
  // RoomUser).
  Q_PROPERTY(KeyedListModel* rooms READ rooms CONSTANT FINAL)
  Q_PROPERTY(bool showNoRoom READ showNoRoom NOTIFY changed FINAL)

 public:
  explicit MobileGamingTabModel(QObject* parent = nullptr);

  KeyedListModel* rooms() const { return rooms_; }
  bool showNoRoom() const;

  Q_INVOKABLE void refresh();

 protected:
  void rebuild() override;

 private:
  KeyedListModel* rooms_;
};
