#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include "features/common/busy_state.h"
#include "features/common/store_page_model.h"

// The add-friend dialog: checks the field, sends the request trimmed, and
// keeps the server's refusal inside the dialog. On success it asks its view
// to close (`closeRequested`) and then shows "Request sent to <name>".
class AddFriendDialogModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool busy READ busy NOTIFY changed FINAL)
  // "Required" under the field after an empty submit.
  Q_PROPERTY(QString queryError READ queryError NOTIFY changed FINAL)
  // The server's sentence for the last failure.
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed FINAL)

 public:
  static constexpr int kMaxLength = 254;

  explicit AddFriendDialogModel(QObject* parent = nullptr) : StorePageModel(parent) {}

  bool busy() const { return busy_.busy(); }
  const QString& queryError() const { return queryError_; }
  const QString& errorText() const { return errorText_; }

  Q_INVOKABLE void submit(const QString& text);
  QCoro::Task<> submitTask(QString text);

 Q_SIGNALS:
  // The request went out: the dialog closes (with no result).
  void closeRequested(const QVariant& result);

 private:
  BusyState busy_{[this] { Q_EMIT changed(); }};
  QString queryError_;
  QString errorText_;
};
