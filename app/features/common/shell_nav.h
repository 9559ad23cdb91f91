#pragma once

#include <QtQml/qqmlregistration.h>
#include <QJSValue>
#include <QObject>
#include <QPointer>

#include "shell_hub.h"

class QQmlEngine;
class QJSEngine;

// How every view reaches the ShellHub: `ShellNav.of(this)` in QML (a
// handler's lookup; it registers no binding on the hub), ShellNav::hub() in
// C++. One per process, above every route, dialog, sheet and pushed page.
// The root view sets `hub` once; `changed` fires only when another hub
// instance takes its place.
class ShellNav : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(ShellHub* hub READ currentHub WRITE setHub NOTIFY changed)

 public:
  static ShellNav* instance();
  static ShellNav* create(QQmlEngine*, QJSEngine*);
  // The hub; none before the root set one.
  static ShellHub* hub() { return instance()->currentHub(); }

  ShellHub* currentHub() const { return hub_.data(); }
  void setHub(ShellHub* hub);

  // The hub for a view (`context`: the asking view, any value). Without a
  // hub a programming error: a JavaScript error is thrown in the engine.
  Q_INVOKABLE ShellHub* of(const QJSValue& context = QJSValue()) const;

 Q_SIGNALS:
  void changed();

 private:
  explicit ShellNav(QObject* parent = nullptr) : QObject(parent) {}

  QPointer<ShellHub> hub_;
};
