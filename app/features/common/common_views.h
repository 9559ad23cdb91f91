#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/models/device.h"
#include "core/state/pruvel_store.h"

class QQmlEngine;
class QJSEngine;

namespace mw::common {

// Puts `text` on the clipboard, then, while `context` still exists, shows
// "Copied <text>".
QCoro::Task<> copyToClipboard(QPointer<QObject> context, QString text);
// Shows "Pinging…", pings the device on the store's local node and, while
// `context` still exists, shows the answer (an error snack when the device
// did not answer or the ping failed). Never throws.
QCoro::Task<> pingDevice(QPointer<QObject> context, QPointer<PruvelStore> store, Device device);

}  // namespace mw::common

// The QML face of the common views' layout rule.
class CommonViews : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static CommonViews* instance();
  static CommonViews* create(QQmlEngine*, QJSEngine*);

  // A page header puts its actions beside the title at this width.
  Q_INVOKABLE bool headerActionsBeside(double width) const;

 private:
  explicit CommonViews(QObject* parent = nullptr);
};
