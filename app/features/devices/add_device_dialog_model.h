#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

#include "core/models/auth_key.h"
#include "features/common/busy_state.h"
#include "features/common/store_page_model.h"

// The command line that registers a headless device with `key` against
// `server`. Each value is quoted for a POSIX shell unless it is made only of
// characters no shell treats specially, so a pasted line runs as shown.
QString addDeviceCommand(const QString& server, const QString& key);

// The add-device dialog's view-model: one one-time key per opening of the
// dialog, created on the first press and kept only here.
class AddDeviceDialogModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool busy READ busy NOTIFY changed FINAL)
  Q_PROPERTY(bool hasKey READ hasKey NOTIFY changed FINAL)
  Q_PROPERTY(QString command READ command NOTIFY changed FINAL)
  Q_PROPERTY(QString expiryText READ expiryText NOTIFY changed FINAL)

 public:
  explicit AddDeviceDialogModel(QObject* parent = nullptr);

  bool busy() const { return busy_.busy(); }
  bool hasKey() const { return key_.has_value(); }
  QString command() const;
  QString expiryText() const;

  // Asks the server for a key; ignored while one is on its way or shown.
  Q_INVOKABLE void create();
  Q_INVOKABLE void copy();

 private:
  QCoro::Task<> run();

  std::optional<AuthKey> key_;
  QString server_;
  BusyState busy_{[this] { Q_EMIT changed(); }};
};
