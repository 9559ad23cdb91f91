/*
 * Keeps one process-wide flag for whether animations may run and signals only when it flips. The
 * flag comes from detect() at construction and again on theme change events, until
 * setAnimationsAllowed fixes it; followPlatform hands it back to detection.
 */
#include "ui/motion.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJSEngine>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
std::function<bool()>& platformProbe() {
  static std::function<bool()> probe;
  return probe;
}
}  // namespace

// Without an application object no filter is installed, so the first instance() call belongs after
// QApplication is constructed.
Motion::Motion(QObject* parent) : QObject(parent), allowed_(detect()) {
  // A change of the system's settings reaches the windows as a theme change.
  if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

void Motion::setPlatformProbe(std::function<bool()> probe) {
  platformProbe() = std::move(probe);
}

void Motion::followPlatform() {
  chosen_ = false;
  redetect();
}

void Motion::redetect() {
  const bool allowed = detect();
  if (allowed == allowed_) return;
  allowed_ = allowed;
  Q_EMIT changed();
}

bool Motion::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ThemeChange && !chosen_) redetect();
  return QObject::eventFilter(watched, event);
}

Motion* Motion::instance() {
  static Motion* motion = new Motion;  // lives as long as the process
  return motion;
}

Motion* Motion::create(QQmlEngine*, QJSEngine*) {
  Motion* motion = instance();
  // The QML engine would otherwise take ownership and could delete an object that C++ callers
  // still reach through instance().
  QJSEngine::setObjectOwnership(motion, QJSEngine::CppOwnership);
  return motion;
}

void Motion::setAnimationsAllowed(bool allowed) {
  // Set before the equality check, so choosing the value already in force still stops theme
  // changes from altering it.
  chosen_ = true;
  if (allowed_ == allowed) return;
  allowed_ = allowed;
  Q_EMIT changed();
}

bool Motion::detect() {
  bool allowed = true;
  if (platformProbe()) {
    allowed = platformProbe()();
  } else {
#ifdef Q_OS_WIN
    BOOL on = TRUE;
    if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &on, 0)) allowed = on != FALSE;
#endif
  }
  // Read last, so it also overrides the probe. Other values, or none, leave the result as it was.
  const QByteArray env = qgetenv("MARROWIN_ANIMATIONS").trimmed().toLower();
  if (env == "0" || env == "off" || env == "false") allowed = false;
  if (env == "1" || env == "on" || env == "true") allowed = true;
  return allowed;
}
