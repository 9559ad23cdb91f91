#include "ui/motion.h"

#include <QJSEngine>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

Motion::Motion(QObject* parent) : QObject(parent), allowed_(detect()) {}

Motion* Motion::instance() {
  static Motion* motion = new Motion;  // lives as long as the process
  return motion;
}

Motion* Motion::create(QQmlEngine*, QJSEngine*) {
  Motion* motion = instance();
  QJSEngine::setObjectOwnership(motion, QJSEngine::CppOwnership);
  return motion;
}

void Motion::setAnimationsAllowed(bool allowed) {
  if (allowed_ == allowed) return;
  allowed_ = allowed;
  Q_EMIT changed();
}

bool Motion::detect() {
  bool allowed = true;
#ifdef Q_OS_WIN
  BOOL on = TRUE;
  if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &on, 0)) allowed = on != FALSE;
#endif
  const QByteArray env = qgetenv("MARROWIN_ANIMATIONS").trimmed().toLower();
  if (env == "0" || env == "off" || env == "false") allowed = false;
  if (env == "1" || env == "on" || env == "true") allowed = true;
  return allowed;
}
