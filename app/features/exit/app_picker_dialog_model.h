#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>

#include <qcoro/qcorotask.h>

#include "core/local/app_info.h"
#include "core/state/keyed_list_model.h"
#include "features/common/store_page_model.h"

// "Add an app": the apps that can get a rule, as this device's node lists
// them when the dialog opens (read once; the dialog closes with one of them).
class AppPickerDialogModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  // Keyed by app id: name, process, monogram, background, foreground.
  Q_PROPERTY(KeyedListModel* apps READ apps CONSTANT FINAL)
  // The node answered.
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed FINAL)
  // The node answered with no app left to rule.
  Q_PROPERTY(bool empty READ empty NOTIFY changed FINAL)

 public:
  explicit AppPickerDialogModel(QObject* parent = nullptr);

  KeyedListModel* apps() const { return apps_; }
  bool loaded() const { return loaded_; }
  bool empty() const { return loaded_ && apps_->count() == 0; }

 private:
  void storeReplaced() override;
  // The apps do not come from the store.
  void followStore() override {}
  void rebuild() override;
  QCoro::Task<> load();

  QList<AppInfo> running_;
  bool loaded_ = false;
  KeyedListModel* apps_;
};
