#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include "core/state/keyed_list_model.h"
#include "features/common/store_page_model.h"

// The route sheet of one app rule (or of everything else): its title and the
// routes it can take, Direct, every available exit, Block, with the one the
// rule had when the sheet opened selected. The choices are read once, when
// the sheet opens: exits are sorted by latency, and a refresh that reorders
// them would move the rows under a finger about to tap one.
class RoutePickerSheetModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  // The rule's app id; "_default" for everything else.
  Q_PROPERTY(QString appId READ appId WRITE setAppId NOTIFY changed FINAL)
  // The route key the rule had when the sheet opened.
  Q_PROPERTY(QString current READ current WRITE setCurrent NOTIFY changed FINAL)
  Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
  // Keyed by route key: title, titleTone, hasDot, dotTone, trailing,
  // trailingTone, borderTone, selected.
  Q_PROPERTY(KeyedListModel* options READ options CONSTANT FINAL)

 public:
  explicit RoutePickerSheetModel(QObject* parent = nullptr);

  const QString& appId() const { return appId_; }
  void setAppId(const QString& id);
  const QString& current() const { return current_; }
  void setCurrent(const QString& routeKey);
  const QString& title() const { return title_; }
  KeyedListModel* options() const { return options_; }

 private:
  void rebuild() override;
  // The choices stay as they were on opening (see above).
  void followStore() override {}

  QString appId_;
  QString current_;
  QString title_;
  KeyedListModel* options_;
};
