/*
 * Feeds a window chrome the states a gallery page sets: each setter stores its flag, and one
 * shared report passes both flags on.
 */
#include "chrome_preview.h"

#include <QCoreApplication>
#include <QQmlEngine>

ChromePreview::ChromePreview(QObject* parent) : QObject(parent) {
  channel_.answer(QStringLiteral("attach"), QVariantMap{{"maximized", false}, {"active", true}});
  chrome_.startAttach();  // the scripted host answers at once
}

void ChromePreview::setMaximized(bool maximized) {
  maximized_ = maximized;
  report();
}

void ChromePreview::setActive(bool active) {
  active_ = active;
  report();
}

void ChromePreview::report() {
  // Both flags go in each map, so changing one carries the other's current value along.
  chrome_.apply(QVariantMap{{"maximized", maximized_}, {"active", active_}});
  Q_EMIT changed();
}

namespace {

void registerChromePreview() {
  qmlRegisterType<ChromePreview>("Marrowin.Gallery", 1, 0, "ChromePreview");
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerChromePreview)
