#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/state/liveness.h"
#include "core/state/pruvel_store.h"

// The add-friend dialog: checks the field, sends the request trimmed, and
// keeps the server's refusal inside the dialog. On success it asks its view
// to close (`closeRequested`) and then shows "Request sent to <name>".
class AddFriendDialogModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(PruvelStore* store READ store WRITE setStore NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  // "Required" under the field after an empty submit.
  Q_PROPERTY(QString fieldError READ fieldError NOTIFY changed)
  // The server's sentence for the last failure.
  Q_PROPERTY(QString submitError READ submitError NOTIFY changed)

 public:
  static constexpr int kMaxLength = 254;

  explicit AddFriendDialogModel(QObject* parent = nullptr) : QObject(parent) {}

  PruvelStore* store() const { return store_.data(); }
  void setStore(PruvelStore* store);
  bool busy() const { return busy_; }
  const QString& fieldError() const { return fieldError_; }
  const QString& submitError() const { return submitError_; }

  Q_INVOKABLE void submit(const QString& text);
  QCoro::Task<> submitTask(QString text);

 Q_SIGNALS:
  void changed();
  void closeRequested();

 private:
  QPointer<PruvelStore> store_;
  bool busy_ = false;
  QString fieldError_;
  QString submitError_;
  Liveness liveness_;
};
