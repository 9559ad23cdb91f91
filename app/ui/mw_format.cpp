/*
 * Holds the formatting object that C++ and QML share, with an optional pinned time. An invalid
 * pinned_ means nothing is pinned and now() reads the clock. The changed signal follows the pin,
 * not the passing of time.
 */
#include "ui/mw_format.h"

#include <QJSEngine>

#include <nlohmann/json.hpp>

#include "core/models/device.h"
#include "core/models/local_zone.h"
#include "ui/format/fmt.h"

MwFormat* MwFormat::instance() {
  static MwFormat* format = new MwFormat;  // lives as long as the process
  return format;
}

MwFormat* MwFormat::create(QQmlEngine*, QJSEngine*) {
  MwFormat* format = instance();
  QJSEngine::setObjectOwnership(format, QJSEngine::CppOwnership);
  return format;
}

QDateTime MwFormat::now() const {
  return pinned_.isValid() ? pinned_ : mw::local_zone::now();
}

void MwFormat::setNow(const QDateTime& now) {
  if (pinned_ == now) return;
  // Going through epoch milliseconds keeps the instant, whatever time zone the caller's value
  // carries.
  pinned_ = now.isValid() ? mw::local_zone::at(now.toMSecsSinceEpoch()) : QDateTime();
  Q_EMIT changed();
}

void MwFormat::resetNow() {
  setNow({});
}

QString MwFormat::deviceIcon(const QString& kind) const {
  return mw::fmt::deviceIcon(enumFrom(nlohmann::json(kind.toStdString()), DeviceKind::other));
}
bool MwFormat::looksLikeHostname(const QString& text) const {
  return mw::fmt::looksLikeHostname(text);
}
