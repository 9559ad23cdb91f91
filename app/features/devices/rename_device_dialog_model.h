#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/models/device.h"
#include "core/state/pruvel_store.h"

// Opens the rename dialog for `device` and, when it closes with a changed,
// non-empty (trimmed) name while `context` still exists, sends that name as
// the device's only change. Failures show as an error snack; never throws.
QCoro::Task<> renameDevice(QPointer<QObject> context, QPointer<PruvelStore> store, Device device);

// The rename dialog's view-model: `name` is the device's current name (the
// route's argument), `text` what the field holds, starting from it; `hint`
// the DNS name other devices will reach it by, empty when the text gives
// no label.
class RenameDeviceDialogModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed FINAL)
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed FINAL)
  Q_PROPERTY(QString hint READ hint NOTIFY changed FINAL)
  // The field's cap: 63 typed characters, but a longer current name shows whole.
  Q_PROPERTY(int maximumLength READ maximumLength NOTIFY changed FINAL)

 public:
  explicit RenameDeviceDialogModel(QObject* parent = nullptr);

  const QString& name() const { return name_; }
  // Starts the field from `name`.
  void setName(const QString& name);
  const QString& text() const { return text_; }
  void setText(const QString& text);
  QString hint() const;
  int maximumLength() const;

 Q_SIGNALS:
  void changed();

 private:
  QString name_;
  QString text_;
};
