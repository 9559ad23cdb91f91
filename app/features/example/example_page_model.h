#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include "core/state/keyed_list_model.h"
#include "core/state/pruvel_store.h"
#include "features/common/store_page_model.h"

// The view-model of ExamplePage, the smallest screen of the pattern every area
// follows: the page creates it and binds `store` (from PruvelScope.store);
// everything the page shows is a property here, with one `changed()`, and a
// list is a KeyedListModel of the model's own, its rows made in `rebuild()`
// with the texts already in the app's language; the page forwards the user's
// taps to its invokables, and where the user asks to go the view-model asks
// the Navigator (Navigator::instance()->openDevice, ->go(Dest::...),
// ->open(RouteType::..., arguments)), never the page.
//
// This page sends no request. A model that does keeps which one runs in a
// BusyState (features/common/busy_state.h), the `busy` property and
// `isBusy(...)` reading it, and holds the request's scope in a local of the
// coroutine that sends it, so every way out ends it:
//     BusyState busy_{[this] { Q_EMIT changed(); }};
//     BusyState::Scope sending = busy_.begin(BusyState::keyOf("remove", id));
// What went wrong is `errorText` for the whole form or request and
// `<field>Error` for the message under one field (`portError`).
class ExamplePageModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  // Rows keyed by device id, in the store's display order: name, online,
  // status (the status word).
  Q_PROPERTY(KeyedListModel* devices READ devices CONSTANT FINAL)
  Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
  Q_PROPERTY(QString summary READ summary NOTIFY changed FINAL)
  Q_PROPERTY(bool empty READ empty NOTIFY changed FINAL)

 public:
  explicit ExamplePageModel(QObject* parent = nullptr);

  KeyedListModel* devices() const { return devices_; }
  QString title() const;
  // "2 / 3 Online" in the app's language.
  QString summary() const;
  bool empty() const { return !store_ || store_->devices().isEmpty(); }

  // A row was picked: opens that device (its page on the phone, the selected
  // row of the devices page on the desktop).
  Q_INVOKABLE void choose(const QString& deviceId);

 private:
  void rebuild() override;

  KeyedListModel* devices_;
};
