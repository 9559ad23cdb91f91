/*
 * Keeps the process's one navigation hub, shared by C++ and QML; the instance stays under C++
 * ownership so that no engine deletes it.
 */
#include "shell_nav.h"

#include <QJSEngine>
#include <QQmlEngine>

ShellNav* ShellNav::instance() {
  static ShellNav* nav = new ShellNav();
  return nav;
}

ShellNav* ShellNav::create(QQmlEngine*, QJSEngine*) {
  ShellNav* nav = instance();
  QJSEngine::setObjectOwnership(nav, QJSEngine::CppOwnership);
  return nav;
}

void ShellNav::setHub(ShellHub* hub) {
  if (hub_ == hub) return;
  hub_ = hub;
  Q_EMIT changed();
}

ShellHub* ShellNav::of(const QJSValue& context) const {
  Q_UNUSED(context)
  if (hub_) return hub_.data();
  // There is an engine only once QML has taken up this object; the warning is logged either way.
  if (QJSEngine* engine = qjsEngine(this))
    engine->throwError(QStringLiteral("ShellNav.of: no ShellHub above this view"));
  qWarning("ShellNav.of: no ShellHub set");
  return nullptr;
}
