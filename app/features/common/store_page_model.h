#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "core/state/liveness.h"
#include "core/state/pruvel_store.h"
#include "features/common/busy_state.h"

// What every view-model that follows the store starts from, and the only
// place that binds one to it: the `store` property the page binds from
// PruvelScope.store, the one `changed()` signal and the liveness token its
// coroutines check after each `co_await`. A new store, each change of it and
// each change of the language call `rebuild()` unless the model overrides
// the hook for that event; a model that keeps rows rebuilds them there and
// emits `changed()` last. These five hooks are the only ones: a model built
// on another page model overrides the same hooks, does its own part and
// calls its base's last, so the view is told once, after every row.
class StorePageModel : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(PruvelStore* store READ store WRITE setStore NOTIFY changed FINAL)
  // Whether the page lays out for the desktop or for the phone.
  Q_PROPERTY(bool desktop READ desktop WRITE setDesktop NOTIFY changed FINAL)

 public:
  explicit StorePageModel(QObject* parent = nullptr);

  PruvelStore* store() const { return store_.data(); }
  void setStore(PruvelStore* store);
  bool desktop() const { return desktop_; }
  void setDesktop(bool desktop);

 Q_SIGNALS:
  void changed();

 protected:
  // Everything derived from the store and the language; emits `changed()`.
  virtual void rebuild() { Q_EMIT changed(); }
  // A language change; models whose `rebuild()` does more than redraw
  // (seeding a selection, starting a lookup) only emit `changed()` here.
  virtual void languageChanged() { rebuild(); }
  // The store was replaced (or dropped); the page's state that belonged to
  // the old one is reset here.
  virtual void storeReplaced() { rebuild(); }
  // A change of the current store. The store notifies once for every answer
  // of a refresh and most leave a page as it was: a model that can tell
  // cheaply what moved overrides this and tells the view through
  // `tellIfChanged()`.
  virtual void followStore() { rebuild(); }
  // A change of the palette or the direction (a language change calls it
  // too, before `languageChanged()`). Nothing by default: a model whose
  // outputs carry colours or follow the direction emits `changed()` here.
  virtual void themeChanged() {}

  // The cheap path: emits `changed()` only when `outputs` (the page's lines
  // that the store can move) differ from what the view was last told. A
  // model that emits `changed()` otherwise passes them to `told()` first.
  void tellIfChanged(QVariantList outputs);
  void told(QVariantList outputs) { told_ = std::move(outputs); }

  QPointer<PruvelStore> store_;
  bool desktop_ = true;
  Liveness liveness_;

 private:
  QMetaObject::Connection storeChanged_;
  QVariantList told_;
};

// A store page whose request controls run one at a time: while one runs,
// `busyKey()` names it ("accept:" and the id, say) and the others wait. A
// control asks whether it is the one running with
//     loading: page.busy && page.isBusy("accept", row.key)
// (reading `busy` makes the binding follow the model's `changed()`); the key
// itself stays out of QML, so no page spells one.
class RequestPageModel : public StorePageModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(bool busy READ busy NOTIFY changed FINAL)

 public:
  using StorePageModel::StorePageModel;

  bool busy() const { return busy_.busy(); }
  const QString& busyKey() const { return busy_.key(); }
  // Whether the request running is `action` on `key`, or `action` of the
  // whole page when `key` is empty ("restore").
  Q_INVOKABLE bool isBusy(const QString& action, const QString& key = QString()) const {
    return busy_.isBusy(action, key);
  }

 protected:
  // Runs `action` under `key` (BusyState::keyOf) with the feedback of
  // runAction (`success` as its snack); does nothing while another request
  // runs or without a store. Never throws.
  QCoro::Task<> runBusy(QString key, std::function<QCoro::Task<>()> action,
                        std::optional<QString> success = std::nullopt);

  BusyState busy_{[this] { Q_EMIT changed(); }};
};
