#include "ui/mw_format.h"

#include <QJSEngine>
#include <cmath>
#include <limits>

#include "core/models/device.h"
#include "core/models/lan_device.h"
#include "l10n/app_localizations.h"
#include "l10n/language_code.h"
#include "ui/format/fmt.h"
#include "ui/format/ltr.h"

namespace {

const AppLocalizations& l10n(const QString& locale) {
  return lookupAppLocalizations(appLanguageCode(locale));
}

// A JS number as a whole count; NaN and infinities, which no record holds,
// become 0 or the ends of the range.
qint64 whole(double x) {
  if (std::isnan(x)) return 0;
  constexpr double limit = 9.2e18;
  if (x >= limit) return std::numeric_limits<qint64>::max();
  if (x <= -limit) return std::numeric_limits<qint64>::min();
  return static_cast<qint64>(std::trunc(x));
}

mw::fmt::Time timeOf(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  const QDateTime t = value.toDateTime();
  if (!t.isValid()) return std::nullopt;
  return t.toLocalTime();
}

}  // namespace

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
  return pinned_.isValid() ? pinned_ : QDateTime::currentDateTime();
}

void MwFormat::setNow(const QDateTime& now) {
  if (pinned_ == now) return;
  pinned_ = now.isValid() ? now.toLocalTime() : QDateTime();
  Q_EMIT changed();
}

void MwFormat::resetNow() {
  setNow({});
}

QString MwFormat::fmtBytes(double bytes) const {
  return mw::fmt::fmtBytes(whole(bytes));
}
QString MwFormat::fmtGb(double bytes) const {
  return mw::fmt::fmtGb(whole(bytes));
}
QString MwFormat::fmtRate(double bitsPerSecond) const {
  return mw::fmt::fmtRate(whole(bitsPerSecond));
}
QString MwFormat::fmtMs(const QString& locale, double ms) const {
  return mw::fmt::fmtMs(l10n(locale), whole(ms));
}
QString MwFormat::fmtClock(const QVariant& time) const {
  const auto t = timeOf(time);
  return t ? mw::fmt::fmtClock(*t) : QString();
}
QString MwFormat::fmtDate(const QString& locale, const QVariant& time) const {
  const auto t = timeOf(time);
  return t ? mw::fmt::fmtDate(l10n(locale), *t) : QString();
}
QString MwFormat::fmtDuration(const QString& locale, double seconds) const {
  return mw::fmt::fmtDuration(l10n(locale), whole(seconds));
}
QString MwFormat::fmtIn(const QString& locale, const QVariant& time) const {
  return mw::fmt::fmtIn(l10n(locale), timeOf(time), now());
}
QString MwFormat::fmtEnds(const QString& locale, const QVariant& time, bool hours) const {
  return mw::fmt::fmtEnds(l10n(locale), timeOf(time), hours, now());
}
QString MwFormat::fmtEndsAt(const QString& locale, const QVariant& time) const {
  return mw::fmt::fmtEndsAt(l10n(locale), timeOf(time), now());
}
QString MwFormat::fmtUntil(const QString& locale, const QVariant& time) const {
  return mw::fmt::fmtUntil(l10n(locale), timeOf(time), now());
}
QString MwFormat::fmtAgo(const QString& locale, const QVariant& time) const {
  return mw::fmt::fmtAgo(l10n(locale), timeOf(time), now());
}
QString MwFormat::fmtAgoShort(const QString& locale, const QVariant& time) const {
  return mw::fmt::fmtAgoShort(l10n(locale), timeOf(time), now());
}
QString MwFormat::deviceIcon(const QString& kind) const {
  return mw::fmt::deviceIcon(enumFrom(nlohmann::json(kind.toStdString()), DeviceKind::other));
}
QString MwFormat::lanKindLabel(const QString& locale, const QString& kind) const {
  return mw::fmt::lanKindLabel(l10n(locale),
                               enumFrom(nlohmann::json(kind.toStdString()), LanDeviceKind::other));
}
bool MwFormat::looksLikeHostname(const QString& text) const {
  return mw::fmt::looksLikeHostname(text);
}
QString MwFormat::namesList(const QString& locale, const QStringList& names) const {
  return mw::fmt::namesList(l10n(locale), names);
}
QString MwFormat::ltr(const QString& text) const {
  return mw::ui::ltr(text);
}
