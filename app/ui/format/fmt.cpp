/*
 * Turns raw values into the short texts the interface shows: sizes, rates, times, ages, connection
 * states, device kinds and exit settings. Functions that depend on the present moment take it as
 * `now` and do not read the clock, so the same input gives the same text. Numbers pass through the
 * rounding helpers at the top, and the time functions share one set of day comparisons, testing a
 * missing time first and the broader cases later. Translated sentences come from FormatTexts for
 * the given language, with finished pieces such as a clock or a latency put into them.
 */
#include "ui/format/fmt.h"

#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/local/local_node.h"
#include "core/models/exit_nodes.h"
#include "l10n/app_localizations.h"
#include "l10n/gen/format_texts.h"
#include "ui/format/ltr.h"

namespace mw::fmt {

namespace {

// Counts of minutes, hours and days of any real duration fit an int.
int count(qint64 n) {
  // Clamped before the cast, since narrowing a larger value would give an unrelated number; one
  // too big shows as INT_MAX.
  return static_cast<int>(std::clamp<qint64>(n, INT_MIN, INT_MAX));
}

// Each date is read in its own value's time zone, so both arguments must be in the same zone for
// the answer to hold.
bool sameDay(const QDateTime& a, const QDateTime& b) {
  return a.date() == b.date();
}
// The day of the instant a full 86,400 s away, which across a daylight-saving
// change need not be the next calendar date.
bool isTomorrow(const QDateTime& t, const QDateTime& now) {
  return sameDay(t, now.addSecs(86400));
}
bool isYesterday(const QDateTime& t, const QDateTime& now) {
  return sameDay(t, now.addSecs(-86400));
}

// Rounds halves away from zero (2.5 gives 3). The cast to an integer keeps large values in plain
// digits, where QString::number on a double would turn 1234567 into 1.23457e+06.
QString integer(double x) {
  return QString::number(static_cast<qint64>(std::round(x)));
}

}  // namespace

// One decimal below 100, none from there on, and none where it would be a bare ".0": 1.54 gives
// "1.5", 1.96 lies 0.04 from 2 and gives "2", and 123.4 gives "123".
QString num(double x) {
  if (std::fabs(x) >= 100) return integer(x);
  const double nearest = std::round(x);
  if (std::fabs(x - nearest) < 0.05) return integer(nearest);
  return QString::number(x, 'f', 1);
}

// Units step by 1000, not 1024: 1536 bytes are 1.536 thousand and show as "1.5 KB". GB is the last
// unit, so larger sizes just get more digits.
QString fmtBytes(qint64 n) {
  if (n < 1000) return QString::number(n) + " B";
  if (n <= 999'999) return num(n / 1e3) + " KB";
  if (n <= 999'999'999) return num(n / 1e6) + " MB";
  return num(n / 1e9) + " GB";
}

QString fmtGb(qint64 n) {
  return num(n / 1e9);
}

// Nothing is converted from bytes here, so the caller must pass bits per second. The kb step has
// no decimals while Mb may have one: 1536 gives "2 kb/s" and 1,536,000 gives "1.5 Mb/s".
QString fmtRate(qint64 n) {
  if (n < 1000) return QString::number(n) + " b/s";
  if (n <= 999'999) return integer(n / 1e3) + " kb/s";
  return num(n / 1e6) + " Mb/s";
}

// The unit is the same in both languages, which is why the localizations go unused.
QString fmtMs(const AppLocalizations&, qint64 ms) {
  return mw::ui::ltr(QString::number(ms) + " ms");
}

QString fmtClock(const QDateTime& t) {
  return t.toString(QStringLiteral("HH:mm"));
}

// The year is left out, and the order follows the language: month then day in English, day then
// month in Arabic.
QString fmtDate(const AppLocalizations& l10n, const QDateTime& t) {
  static const char* en[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static const char* ar[] = {"يناير", "فبراير", "مارس",   "أبريل",  "مايو",   "يونيو",
                             "يوليو", "أغسطس",  "سبتمبر", "أكتوبر", "نوفمبر", "ديسمبر"};
  // An invalid date has month 0, which would index before the table; the clamp keeps the index
  // within 0 to 11.
  const int month = std::clamp(t.date().month(), 1, 12) - 1;
  const QString day = QString::number(t.date().day());
  if (l10n.arabic()) return day + ' ' + QString::fromUtf8(ar[month]);
  return QString::fromUtf8(en[month]) + ' ' + day;
}

// Leftover seconds are dropped, not rounded: 3725 s are 62 full minutes, so 1 hour and 2 minutes.
// A negative duration shows as 0 minutes.
QString fmtDuration(const AppLocalizations& l10n, qint64 seconds) {
  const qint64 m = seconds / 60;
  if (m >= 60)
    return FormatTexts::of(l10n).fmtHoursMinutes(count(m / 60), static_cast<int>(m % 60));
  return FormatTexts::of(l10n).fmtMinutes(static_cast<int>(std::clamp<qint64>(m, 0, 59)));
}

// Rounds to the nearest hour, after dropping seconds: 5400 s are 90 minutes, 1.5 hours, so 2. The
// lower bound keeps a time minutes away from reading as 0 hours. The upper one serves the callers'
// limit of 48 hours: 171,900 s are 47.75 hours, which would round to 48 but stay at 47.
int roundHours(qint64 seconds) {
  const qint64 minutes = seconds / 60;
  return static_cast<int>(std::clamp<double>(std::round(minutes / 60.0), 1, 47));
}

QString fmtIn(const AppLocalizations& l10n, const Time& t, const QDateTime& now) {
  if (!t) return FormatTexts::of(l10n).fmtNever();
  const qint64 diff = now.secsTo(*t);
  if (diff < 0) return FormatTexts::of(l10n).fmtExpired();
  // Hours up to 172,799 s, then whole days rounded down: 48 hours give 2 days, and so do 71.
  if (diff / 3600 < 48) return FormatTexts::of(l10n).fmtInHours(roundHours(diff));
  return FormatTexts::of(l10n).inDays(count(diff / 86400));
}

QString fmtEnds(const AppLocalizations& l10n, const Time& t, bool hours, const QDateTime& now) {
  if (!t) return FormatTexts::of(l10n).fmtPermanent();
  const qint64 diff = now.secsTo(*t);
  // Tested before the day, so a time earlier today reads as expired and not as ending today.
  if (diff < 0) return FormatTexts::of(l10n).fmtExpired();
  // With `hours` set, this wins over the today and tomorrow texts; those are then not reached for
  // a time under 48 hours away.
  if (hours && diff / 3600 < 48) return FormatTexts::of(l10n).endsInHoursLong(roundHours(diff));
  if (sameDay(*t, now)) return FormatTexts::of(l10n).fmtEndsToday(mw::ui::ltr(fmtClock(*t)));
  if (isTomorrow(*t, now)) return FormatTexts::of(l10n).fmtEndsTomorrow();
  return FormatTexts::of(l10n).fmtEndsOn(fmtDate(l10n, *t));
}

// Has no expired case, unlike fmtEnds: a time already past is still written as its day and clock.
QString fmtEndsAt(const AppLocalizations& l10n, const Time& t, const QDateTime& now) {
  if (!t) return FormatTexts::of(l10n).fmtNever();
  const QString clock = mw::ui::ltr(fmtClock(*t));
  if (sameDay(*t, now)) return FormatTexts::of(l10n).fmtTodayAt(clock);
  if (isTomorrow(*t, now)) return FormatTexts::of(l10n).fmtTomorrowAt(clock);
  return fmtDate(l10n, *t) + " · " + clock;
}

// The same sentence takes either a clock (for today) or a date (for later days), so its
// translation must read well with both.
QString fmtUntil(const AppLocalizations& l10n, const Time& t, const QDateTime& now) {
  if (!t) return FormatTexts::of(l10n).fmtPermanent();
  if (sameDay(*t, now)) return FormatTexts::of(l10n).fmtUntil(mw::ui::ltr(fmtClock(*t)));
  if (isTomorrow(*t, now)) return FormatTexts::of(l10n).fmtUntilTomorrow();
  return FormatTexts::of(l10n).fmtUntil(fmtDate(l10n, *t));
}

QString fmtAgo(const AppLocalizations& l10n, const Time& t, const QDateTime& now) {
  if (!t) return QString::fromUtf8("—");
  const qint64 diff = t->secsTo(now);
  const qint64 minutes = diff / 60;
  // A time after `now`, as when two clocks disagree, has a negative difference and also ends here.
  if (minutes < 1) return FormatTexts::of(l10n).fmtJustNow();
  if (minutes < 60) return FormatTexts::of(l10n).fmtMinutesAgo(count(minutes));
  const qint64 hours = diff / 3600;
  if (hours < 24 && sameDay(*t, now)) return FormatTexts::of(l10n).fmtHoursAgo(count(hours));
  // Tested before the count of days, so 14:00 seen at 20:00 the next day reads as yesterday though
  // 30 hours have passed. Under 24 hours it also catches 23:00 seen at 01:00.
  if (isYesterday(*t, now)) return FormatTexts::of(l10n).fmtYesterday();
  if (hours >= 24) return FormatTexts::of(l10n).agoDays(count(diff / 86400));
  // Reached around a daylight-saving change. After a 23-hour Sunday, 24 hours before Monday 00:30
  // is Saturday 23:30, so Sunday 10:00 counts as neither today nor yesterday and shows as 14 hours
  // ago.
  return FormatTexts::of(l10n).fmtHoursAgo(count(hours));
}

// Counts elapsed time only, with no calendar days: 25 hours stay 25 hours, and days begin at 48.
// Anything under a minute, or in the future, shows as 1 minute.
QString fmtAgoShort(const AppLocalizations& l10n, const Time& t, const QDateTime& now) {
  if (!t) return QString::fromUtf8("—");
  const qint64 diff = t->secsTo(now);
  if (diff / 60 >= 60) {
    if (diff / 3600 >= 48) return FormatTexts::of(l10n).agoDays(count(diff / 86400));
    return FormatTexts::of(l10n).fmtHours(count(diff / 3600));
  }
  return FormatTexts::of(l10n).fmtMinutes(count(std::max<qint64>(1, diff / 60)));
}

QString relayRegion(const Connection& connection) {
  return connection.relayRegion().value_or(QString()).toUpper();
}

namespace {

// The latency is added only when known; a missing region leaves an empty name in the sentence.
QString relayText(const AppLocalizations& l10n, const Connection& c, bool lower) {
  const QString region = mw::ui::ltr(relayRegion(c));
  QString s = lower ? FormatTexts::of(l10n).fmtRelayViaLower(region)
                    : FormatTexts::of(l10n).fmtRelayVia(region);
  if (c.rttMs()) s += " · " + fmtMs(l10n, *c.rttMs());
  return s;
}

}  // namespace

QString connectionLabel(const AppLocalizations& l10n, const Device& device, const QDateTime& now) {
  const Connection& c = device.connection();
  switch (c.type()) {
    case ConnectionType::self:
      return FormatTexts::of(l10n).fmtThisDevice();
    case ConnectionType::direct:
      return c.rttMs() ? FormatTexts::of(l10n).fmtDirectWith(fmtMs(l10n, *c.rttMs()))
                       : FormatTexts::of(l10n).fmtDirect();
    case ConnectionType::relay:
      return relayText(l10n, c, false);
    case ConnectionType::offline:
      return FormatTexts::of(l10n).fmtOfflineSince(
          mw::ui::isolateValue(fmtAgoShort(l10n, device.lastSeenAt(), now)));
    case ConnectionType::unknown:
      break;
  }
  // Only the unknown type gets here, and the device's online flag then decides the text.
  return device.online() ? FormatTexts::of(l10n).fmtUnknown() : FormatTexts::of(l10n).fmtOffline();
}

// A shorter counterpart of connectionLabel: a direct link with a known latency shows the latency
// alone, and an offline device its age by fmtAgo, which knows yesterday.
QString meshSubLabel(const AppLocalizations& l10n, const Device& device, const QDateTime& now) {
  const Connection& c = device.connection();
  switch (c.type()) {
    case ConnectionType::self:
      return FormatTexts::of(l10n).fmtYou(mw::ui::ltr(device.meshIp()));
    case ConnectionType::direct:
      return c.rttMs() ? fmtMs(l10n, *c.rttMs()) : FormatTexts::of(l10n).fmtDirect();
    case ConnectionType::relay:
      return relayText(l10n, c, true);
    case ConnectionType::offline:
      return fmtAgo(l10n, device.lastSeenAt(), now);
    case ConnectionType::unknown:
      break;
  }
  return device.online() ? QString::fromUtf8("—") : fmtAgo(l10n, device.lastSeenAt(), now);
}

QString latencyLabel(const AppLocalizations& l10n, const Device& device, const QDateTime& now) {
  // Either sign of being offline is enough, and it comes before the latency, so a value still held
  // by the connection is not shown for an offline device.
  if (!device.online() || device.connection().type() == ConnectionType::offline) {
    return fmtAgo(l10n, device.lastSeenAt(), now);
  }
  const auto rtt = device.connection().rttMs();
  return rtt ? fmtMs(l10n, *rtt) : QString::fromUtf8("—");
}

// A reported version replaces the system's name instead of following it.
QString osLabel(const Device& device) {
  if (!device.osVersion().isEmpty()) return device.osVersion();
  switch (device.os()) {
    case DeviceOs::windows:
      return "Windows";
    case DeviceOs::macos:
      return "macOS";
    case DeviceOs::linux:
      return "Linux";
    case DeviceOs::android:
      return "Android";
    case DeviceOs::ios:
      return "iOS";
    case DeviceOs::other:
      break;
  }
  return QString::fromUtf8("—");
}

QString deviceIcon(DeviceKind kind) {
  switch (kind) {
    case DeviceKind::server:
      return "server";
    case DeviceKind::laptop:
      return "laptop";
    case DeviceKind::phone:
      return "phone";
    case DeviceKind::tablet:
      return "tablet";
    case DeviceKind::tv:
      return "tv";
    case DeviceKind::desktop:
    case DeviceKind::other:
      break;
  }
  return "devices";
}

QString lanKindLabel(const AppLocalizations& l10n, LanDeviceKind kind) {
  switch (kind) {
    case LanDeviceKind::nas:
      return "NAS";
    case LanDeviceKind::printer:
      return FormatTexts::of(l10n).fmtLanPrinter();
    case LanDeviceKind::camera:
      return FormatTexts::of(l10n).fmtLanCamera();
    case LanDeviceKind::tv:
      return FormatTexts::of(l10n).fmtLanTv();
    case LanDeviceKind::console:
      return FormatTexts::of(l10n).fmtLanConsole();
    case LanDeviceKind::computer:
      return FormatTexts::of(l10n).fmtLanComputer();
    case LanDeviceKind::phone:
      return FormatTexts::of(l10n).fmtLanPhone();
    case LanDeviceKind::smartHome:
      return FormatTexts::of(l10n).fmtLanSmartHome();
    case LanDeviceKind::other:
      break;
  }
  return FormatTexts::of(l10n).fmtLanOther();
}

// A loose test of characters, not of full hostname rules: "nas.local" passes, while an empty text,
// "NAS" (capitals) and "-nas" (first character) fail.
bool looksLikeHostname(const QString& text) {
  // Anchored to the whole text: "$" alone would also match before a final
  // line feed ("nas\n").
  static const QRegularExpression re(
      QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9][a-z0-9.-]*")));
  return re.match(text).hasMatch();
}

QString namesList(const AppLocalizations& l10n, const QStringList& names) {
  if (names.isEmpty()) return {};
  // Without this a single name would follow an empty head and begin with the last-name joiner.
  if (names.size() == 1) return names.first();
  const QString head =
      names.mid(0, names.size() - 1).join(FormatTexts::of(l10n).fmtNamesSeparator());
  // For three names the first two are joined by the separator and the third by this joiner. No
  // spaces are added here, so the translated pieces must carry their own.
  return head + FormatTexts::of(l10n).fmtNamesLast() + names.last();
}

QString portsText(const QList<PortRule>& rules) {
  QStringList parts;
  for (const PortRule& rule : rules) parts << rule.display();
  return parts.join(QString::fromUtf8(" · "));
}

namespace {

// Empty both when no node is chosen and when the chosen id is not among `nodes`; callers cannot
// tell the two apart.
std::optional<QString> exitNodeName(const std::optional<QString>& exitNodeId,
                                    const ExitNodes& nodes) {
  if (!exitNodeId) return std::nullopt;
  const auto node = nodes.byDeviceId(exitNodeId);
  if (!node) return std::nullopt;
  return node->device().name();
}

}  // namespace

QString exitRowValue(const AppLocalizations& l10n, ExitMode mode,
                     const std::optional<QString>& exitNodeId, const ExitNodes& nodes) {
  switch (mode) {
    case ExitMode::perApp:
      return FormatTexts::of(l10n).fmtExitPerApp();
    case ExitMode::wholeDevice:
      // A node that cannot be found falls through to the same text as no exit at all.
      if (const auto name = exitNodeName(exitNodeId, nodes)) return *name;
      break;
    case ExitMode::off:
      break;
  }
  return FormatTexts::of(l10n).fmtExitNone();
}

QString exitStatus(const AppLocalizations& l10n, ExitMode mode,
                   const std::optional<QString>& exitNodeId, const ExitNodes& nodes) {
  switch (mode) {
    case ExitMode::perApp:
      return FormatTexts::of(l10n).fmtExitStatusPerApp();
    case ExitMode::wholeDevice:
      // Unlike exitRowValue, the whole-device sentence stays when the node cannot be found, with
      // the "none" text in the name's place.
      return FormatTexts::of(l10n).fmtExitStatusNode(
          exitNodeName(exitNodeId, nodes).value_or(FormatTexts::of(l10n).fmtExitNone()));
    case ExitMode::off:
      break;
  }
  return FormatTexts::of(l10n).fmtExitStatusOff();
}

QString exitRowValue(const AppLocalizations& l10n, const LocalNode& node, const ExitNodes& nodes) {
  return exitRowValue(l10n, node.exitMode(), node.exitNodeId(), nodes);
}

QString exitStatus(const AppLocalizations& l10n, const LocalNode& node, const ExitNodes& nodes) {
  return exitStatus(l10n, node.exitMode(), node.exitNodeId(), nodes);
}

}  // namespace mw::fmt
