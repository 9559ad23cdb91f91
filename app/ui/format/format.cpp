/*
 * Turns sizes, rates, times and device states into short English or Arabic texts. Where the
 * wording is chosen here, `arabic()` decides from the locale name of the localizations object
 * passed in, and no call leaves state behind for the next. Sizes and rates are rounded by `num` or
 * `integer`; time texts compare a moment with `now` by elapsed seconds, by calendar day or by
 * both. The device labels build on these, adding a latency or the age of the last contact.
 */
#include "ui/format/format.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "l10n/app_localizations.h"
#include "ui/format/ltr.h"

namespace mw::fmt {

namespace {

// Matches on the prefix, so "ar" and regional names such as "ar_EG" both count; any other locale
// gets the English text from `pick`.
bool arabic(const AppLocalizations& l10n) {
  return l10n.localeName().startsWith("ar");
}

QString pick(const AppLocalizations& l10n, const char* en, const char* ar) {
  return arabic(l10n) ? QString::fromUtf8(ar) : QString::fromUtf8(en);
}

// `date()` reads each value in its own time zone, so both must be in the same one for the
// comparison to mean anything.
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

QString integer(double x) {
  return QString::number(static_cast<qint64>(std::round(x)));
}

}  // namespace

// Whole numbers from 100 up, otherwise at most one decimal. The 0.05 test keeps a trailing ".0"
// away: 9.96 gives "10", while 9.94 gives "9.9".
QString num(double x) {
  if (std::fabs(x) >= 100) return integer(x);
  const double nearest = std::round(x);
  if (std::fabs(x - nearest) < 0.05) return integer(nearest);
  return QString::number(x, 'f', 1);
}

// Units step by 1,000, not 1,024: 1,500 gives "1.5 KB".
QString fmtBytes(qint64 n) {
  if (n < 1000) return QString::number(n) + " B";
  if (n <= 999'999) return num(n / 1e3) + " KB";
  if (n <= 999'999'999) return num(n / 1e6) + " MB";
  return num(n / 1e9) + " GB";
}

// Gives the bare number for callers that place the unit themselves. Small amounts vanish:
// 40,000,000 bytes is 0.04, which `num` turns into "0".
QString fmtGb(qint64 n) {
  return num(n / 1e9);
}

QString fmtRate(qint64 n) {
  if (n < 1000) return QString::number(n) + " b/s";
  if (n <= 999'999) return integer(n / 1e3) + " kb/s";
  return num(n / 1e6) + " Mb/s";
}

// The result is already isolated, so it can be joined to Arabic text without wrapping it again.
QString fmtMs(const AppLocalizations&, qint64 ms) {
  return mw::ui::ltr(QString::number(ms) + " ms");
}

QString fmtClock(const QDateTime& t) {
  return t.toString(QStringLiteral("HH:mm"));
}

QString fmtDate(const AppLocalizations& l10n, const QDateTime& t) {
  static const char* en[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static const char* ar[] = {"يناير", "فبراير", "مارس",   "أبريل",  "مايو",   "يونيو",
                             "يوليو", "أغسطس",  "سبتمبر", "أكتوبر", "نوفمبر", "ديسمبر"};
  // An invalid date reports month 0; the clamp keeps the index inside the twelve-entry tables.
  const int month = std::clamp(t.date().month(), 1, 12) - 1;
  const QString day = QString::number(t.date().day());
  if (arabic(l10n)) return day + ' ' + QString::fromUtf8(ar[month]);
  return QString::fromUtf8(en[month]) + ' ' + day;
}

// Seconds are dropped, not rounded: 7,500 s is 125 min and gives "2 h 5 min", 59 s gives "0 min".
// A negative duration also ends at 0 min through the clamp.
QString fmtDuration(const AppLocalizations& l10n, qint64 seconds) {
  const qint64 m = seconds / 60;
  const bool ar = arabic(l10n);
  if (m >= 60) {
    return QString::number(m / 60) + (ar ? " س " : " h ") + QString::number(m % 60) +
           (ar ? " د" : " min");
  }
  return QString::number(std::clamp<qint64>(m, 0, 59)) + (ar ? " د" : " min");
}

// Rounds whole minutes to the nearest hour within 1 to 47: 5,400 s is 90 min and gives 2. The
// upper limit matters to callers that switch wording at 48 hours: 47 h 30 min would round to 48
// but stays 47.
int roundHours(qint64 seconds) {
  const qint64 minutes = seconds / 60;
  return static_cast<int>(std::clamp<double>(std::round(minutes / 60.0), 1, 47));
}

// Hours are rounded but days are cut: 71 hours ahead passes 2 to `inDays`. A moment equal to `now`
// is not yet expired and reads "in 1 h".
QString fmtIn(const AppLocalizations& l10n, const Time& t, const QDateTime& now) {
  if (!t) return pick(l10n, "never", "أبداً");
  const qint64 diff = now.secsTo(*t);
  if (diff < 0) return pick(l10n, "expired", "منتهٍ");
  if (diff / 3600 < 48) {
    const QString n = QString::number(roundHours(diff));
    return arabic(l10n) ? QString::fromUtf8("بعد ") + n + QString::fromUtf8(" س")
                        : "in " + n + " h";
  }
  return l10n.inDays(static_cast<int>(diff / 86400));
}

QString fmtEnds(const AppLocalizations& l10n, const Time& t, bool hours, const QDateTime& now) {
  if (!t) return pick(l10n, "permanent", "دائم");
  const qint64 diff = now.secsTo(*t);
  // Must come before the day tests, or a time that passed earlier today would read as "ends
  // today".
  if (diff < 0) return pick(l10n, "expired", "منتهٍ");
  // With `hours` set, anything under 48 hours ahead is given as a count, so 30 hours ahead passes
  // 30 and the today and tomorrow wordings are not reached.
  if (hours && diff / 3600 < 48) return l10n.endsInHoursLong(roundHours(diff));
  if (sameDay(*t, now))
    return pick(l10n, "ends today · ", "ينتهي اليوم · ") + mw::ui::ltr(fmtClock(*t));
  if (isTomorrow(*t, now)) return pick(l10n, "ends tomorrow", "ينتهي غداً");
  return pick(l10n, "ends ", "ينتهي ") + fmtDate(l10n, *t);
}

// Keeps the clock time on every date and has no expired wording: a past moment is shown by its day
// and time like a future one.
QString fmtEndsAt(const AppLocalizations& l10n, const Time& t, const QDateTime& now) {
  if (!t) return pick(l10n, "never", "أبداً");
  const QString clock = mw::ui::ltr(fmtClock(*t));
  if (sameDay(*t, now)) return pick(l10n, "today · ", "اليوم · ") + clock;
  if (isTomorrow(*t, now)) return pick(l10n, "tomorrow · ", "غداً · ") + clock;
  return fmtDate(l10n, *t) + " · " + clock;
}

// The clock appears only for today; later days are named by "tomorrow" or the date alone.
QString fmtUntil(const AppLocalizations& l10n, const Time& t, const QDateTime& now) {
  if (!t) return pick(l10n, "permanent", "دائم");
  const QString until = pick(l10n, "until ", "حتى ");
  if (sameDay(*t, now)) return until + mw::ui::ltr(fmtClock(*t));
  if (isTomorrow(*t, now)) return until + pick(l10n, "tomorrow", "الغد");
  return until + fmtDate(l10n, *t);
}

QString fmtAgo(const AppLocalizations& l10n, const Time& t, const QDateTime& now) {
  if (!t) return QString::fromUtf8("—");
  const qint64 diff = t->secsTo(now);
  const bool ar = arabic(l10n);
  const qint64 minutes = diff / 60;
  if (minutes < 1) return pick(l10n, "just now", "الآن");
  if (minutes < 60) {
    return ar ? QString::fromUtf8("منذ ") + QString::number(minutes) + QString::fromUtf8(" د")
              : QString::number(minutes) + " min ago";
  }
  const qint64 hours = diff / 3600;
  const QString hoursAgo =
      ar ? QString::fromUtf8("منذ ") + QString::number(hours) + QString::fromUtf8(" س")
         : QString::number(hours) + " h ago";
  if (hours < 24 && sameDay(*t, now)) return hoursAgo;
  if (isYesterday(*t, now)) return pick(l10n, "yesterday", "أمس");
  // Reached when the moment lies before yesterday's date. At 09:00, 34 hours back is 23:00 two
  // dates earlier, and 34 hours cut to whole days passes 1.
  if (hours >= 24) return l10n.agoDays(static_cast<int>(diff / 86400));
  // Reached near a clock change, when a moment under 24 hours old falls neither on today's date
  // nor on the date 86,400 s back.
  return hoursAgo;
}

// Goes by elapsed time alone, never by calendar day: minutes up to 59, hours up to 47, then
// `agoDays` from 48 hours. Anything under a minute, or in the future, is raised to 1 min.
QString fmtAgoShort(const AppLocalizations& l10n, const Time& t, const QDateTime& now) {
  if (!t) return QString::fromUtf8("—");
  const qint64 diff = t->secsTo(now);
  const bool ar = arabic(l10n);
  if (diff / 60 >= 60) {
    if (diff / 3600 >= 48) return l10n.agoDays(static_cast<int>(diff / 86400));
    return QString::number(diff / 3600) + (ar ? QString::fromUtf8(" س") : QString(" h"));
  }
  return QString::number(std::max<qint64>(1, diff / 60)) +
         (ar ? QString::fromUtf8(" د") : QString(" min"));
}

QString relayRegion(const Connection& connection) {
  return connection.relayRegion().value_or(QString()).toUpper();
}

namespace {

// The callers pass the wording because they differ in capitals. Region and latency are isolated
// separately, so each keeps its own order in Arabic text.
QString relayText(const AppLocalizations& l10n, const Connection& c, const char* en,
                  const char* ar) {
  QString s = pick(l10n, en, ar) + mw::ui::ltr(relayRegion(c));
  if (c.rttMs()) s += " · " + fmtMs(l10n, *c.rttMs());
  return s;
}

}  // namespace

// An offline device never seen gets the dash from `fmtAgoShort`, giving "Offline · —". The unknown
// type leaves the switch and is settled by the online flag.
QString connectionLabel(const AppLocalizations& l10n, const Device& device, const QDateTime& now) {
  const Connection& c = device.connection();
  switch (c.type()) {
    case ConnectionType::self:
      return pick(l10n, "This device", "هذا الجهاز");
    case ConnectionType::direct:
      return c.rttMs() ? pick(l10n, "Direct · ", "مباشر · ") + fmtMs(l10n, *c.rttMs())
                       : pick(l10n, "Direct", "مباشر");
    case ConnectionType::relay:
      return relayText(l10n, c, "Relay ", "ترحيل ");
    case ConnectionType::offline:
      return pick(l10n, "Offline · ", "غير متصل · ") +
             mw::ui::ltr(fmtAgoShort(l10n, device.lastSeenAt(), now));
    case ConnectionType::unknown:
      break;
  }
  return device.online() ? pick(l10n, "Unknown", "غير معروف") : pick(l10n, "Offline", "غير متصل");
}

// Shorter than `connectionLabel`: a measured direct link shows just its latency, and an offline
// device just its age.
QString meshSubLabel(const AppLocalizations& l10n, const Device& device, const QDateTime& now) {
  const Connection& c = device.connection();
  switch (c.type()) {
    case ConnectionType::self:
      return pick(l10n, "you · ", "أنت · ") + mw::ui::ltr(device.meshIp());
    case ConnectionType::direct:
      return c.rttMs() ? fmtMs(l10n, *c.rttMs()) : pick(l10n, "Direct", "مباشر");
    case ConnectionType::relay:
      return relayText(l10n, c, "relay ", "ترحيل ");
    case ConnectionType::offline:
      return fmtAgo(l10n, device.lastSeenAt(), now);
    case ConnectionType::unknown:
      break;
  }
  return device.online() ? QString::fromUtf8("—") : fmtAgo(l10n, device.lastSeenAt(), now);
}

// Either sign of being offline is enough to replace the latency with the age, so an old
// measurement is not shown as current.
QString latencyLabel(const AppLocalizations& l10n, const Device& device, const QDateTime& now) {
  if (!device.online() || device.connection().type() == ConnectionType::offline) {
    return fmtAgo(l10n, device.lastSeenAt(), now);
  }
  const auto rtt = device.connection().rttMs();
  return rtt ? fmtMs(l10n, *rtt) : QString::fromUtf8("—");
}

// A reported version text replaces the system's name entirely; the switch is only the fallback.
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
    // Desktops have no icon name of their own here and share "devices" with unclassified ones.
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
      return pick(l10n, "Printer", "طابعة");
    case LanDeviceKind::camera:
      return pick(l10n, "Camera", "كاميرا");
    case LanDeviceKind::tv:
      return pick(l10n, "TV", "تلفاز");
    case LanDeviceKind::console:
      return pick(l10n, "Console", "جهاز ألعاب");
    case LanDeviceKind::computer:
      return pick(l10n, "Computer", "حاسوب");
    case LanDeviceKind::phone:
      return pick(l10n, "Phone", "هاتف");
    case LanDeviceKind::smartHome:
      return pick(l10n, "Smart home", "منزل ذكي");
    case LanDeviceKind::other:
      break;
  }
  return pick(l10n, "LAN device", "جهاز في الشبكة المحلية");
}

// Accepts lower-case ASCII only: "nas-2.home" matches, while "Desk", "my nas", "-nas" and empty
// text do not.
bool looksLikeHostname(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^[a-z0-9][a-z0-9.-]*$"));
  return re.match(text).hasMatch();
}

QString namesList(const AppLocalizations& l10n, const QStringList& names) {
  if (names.isEmpty()) return {};
  if (names.size() == 1) return names.first();
  const bool ar = arabic(l10n);
  const QString head = names.mid(0, names.size() - 1).join(ar ? QString::fromUtf8("، ") : ", ");
  // The Arabic "and" is a prefix written onto the next word, hence no space after it. Three names
  // give "a, b and c", two give "a and b".
  return head + (ar ? QString::fromUtf8(" و") : QString(" and ")) + names.last();
}

QString portsText(const QList<PortRule>& rules) {
  QStringList parts;
  for (const PortRule& rule : rules) parts << rule.display();
  return parts.join(QString::fromUtf8(" · "));
}

}  // namespace mw::fmt
