/*
 * Model readers fetch a key with member and pass the result to a converter, which checks the JSON
 * type before touching the value. Times take the longest path: asTime calls parseIsoTime, which
 * walks the text with a Cursor and ends in toLocal, directly when the text has an offset and
 * through fromLocalWallClock when it has none. The shared fallback values are constants made on
 * first use, so readers on several threads can use them at once.
 */
#include "core/models/json_helpers.h"

#include "core/models/local_zone.h"

#include <QTimeZone>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

using nlohmann::json;

namespace {

// Being static, the object outlives every caller, so asJson and member can hand out references
// instead of copies.
const json& emptyObject() {
  static const json empty = json::object();
  return empty;
}

const json& nullValue() {
  static const json null;
  return null;
}

// Fractions are cut toward zero, so -2.9 gives -2; an unsigned value above the signed maximum
// gives null instead of wrapping to a negative number.
std::optional<qint64> numberToInt(const json& value) {
  switch (value.type()) {
    case json::value_t::number_integer:
      return *value.get_ptr<const json::number_integer_t*>();
    case json::value_t::number_unsigned: {
      const auto u = *value.get_ptr<const json::number_unsigned_t*>();
      if (u > static_cast<json::number_unsigned_t>(std::numeric_limits<qint64>::max())) {
        return std::nullopt;
      }
      return static_cast<qint64>(u);
    }
    case json::value_t::number_float: {
      const double d = *value.get_ptr<const json::number_float_t*>();
      if (!std::isfinite(d)) return std::nullopt;
      const double t = std::trunc(d);
      // 2^63 is exact as a double; anything at or beyond it cannot be cast.
      constexpr double limit = 9223372036854775808.0;
      // The lower bound itself is allowed, because -2^63 fits into qint64 while +2^63 does not.
      if (t >= limit || t < -limit) return std::nullopt;
      return static_cast<qint64>(t);
    }
    default:
      return std::nullopt;
  }
}

// A small cursor over the text of a time stamp.
struct Cursor {
  std::string_view s;
  std::size_t pos = 0;

  bool atEnd() const { return pos == s.size(); }
  char peek() const { return atEnd() ? '\0' : s[pos]; }
  // The character must not be NUL, since peek() gives NUL at the end and the position would then
  // move past the text.
  bool take(char c) {
    if (peek() != c) return false;
    ++pos;
    return true;
  }
  // Exactly `count` decimal digits.
  bool digits(int count, int& out) {
    // On failure neither the position nor `out` changes, so a caller can still try another form.
    if (s.size() - pos < static_cast<std::size_t>(count)) return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
      const char c = s[pos + i];
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    pos += count;
    out = v;
    return true;
  }
};

QDateTime toLocal(qint64 instantMs) {
  return mw::local_zone::at(instantMs);
}

qint64 localOffsetMs(qint64 instantMs) {
  return qint64(mw::local_zone::zone().offsetFromUtc(
             QDateTime::fromMSecsSinceEpoch(instantMs, Qt::UTC))) *
         1000;
}

// Local wall-clock time to an instant, decided the same way every time: an
// ambiguous time (the repeated hour in autumn) is its first occurrence, and a
// time skipped in spring counts forward from the offset before the change,
// so 02:30 reads as 03:30.
std::optional<QDateTime> fromLocalWallClock(const QDate& date, const QTime& time) {
  // Treating the wall time as UTC turns it into a plain number from which offsets can be
  // subtracted.
  const QDateTime asUtc(date, time, Qt::UTC);
  if (!asUtc.isValid()) return std::nullopt;
  const qint64 wall = asUtc.toMSecsSinceEpoch();
  constexpr qint64 day = 86400000;
  // The offsets a day earlier and a day later lie on either side of a nearby clock change.
  const qint64 before = localOffsetMs(wall - day);
  const qint64 after = localOffsetMs(wall + day);
  qint64 instant = wall - before;
  // The later offset is used only if the earlier one fails and the later one agrees with itself.
  // With +1 changing to +2 at 01:00 UTC, a local 12:00 gives 11:00 UTC first, where +2 holds, so
  // 10:00 UTC is taken. For the skipped 02:30 neither fits, and 01:30 UTC stays, shown as 03:30.
  if (localOffsetMs(instant) != before && localOffsetMs(wall - after) == after) {
    instant = wall - after;
  }
  return toLocal(instant);
}

// Seconds, fraction and offset are optional, but text left over at the end makes the whole value
// null.
std::optional<QDateTime> parseIsoTime(std::string_view text) {
  Cursor c{text};
  int year = 0, month = 0, day = 0;
  if (!c.digits(4, year) || !c.take('-') || !c.digits(2, month) || !c.take('-') ||
      !c.digits(2, day)) {
    return std::nullopt;
  }
  const QDate date(year, month, day);
  if (!date.isValid()) return std::nullopt;
  // A date alone means midnight in local time.
  if (c.atEnd()) return fromLocalWallClock(date, QTime(0, 0));

  if (!c.take('T') && !c.take('t') && !c.take(' ')) return std::nullopt;
  int hour = 0, minute = 0, second = 0, msec = 0;
  if (!c.digits(2, hour) || !c.take(':') || !c.digits(2, minute)) return std::nullopt;
  if (c.take(':')) {
    if (!c.digits(2, second)) return std::nullopt;
    if (c.take('.') || c.take(',')) {
      int scale = 100, count = 0;
      while (!c.atEnd() && c.peek() >= '0' && c.peek() <= '9') {
        // Digits weigh 100, 10 and 1, so ".25" gives 250 ms; from the fourth digit on the scale is
        // 0 and the digits are read but add nothing.
        msec += (c.peek() - '0') * scale;
        scale /= 10;
        ++count;
        ++c.pos;
      }
      if (count == 0) return std::nullopt;
    }
  }
  const QTime time(hour, minute, second, msec);
  // Rejects values out of range, such as hour 24 or second 60.
  if (!time.isValid()) return std::nullopt;

  if (c.atEnd()) return fromLocalWallClock(date, time);

  int offsetSeconds = 0;
  if (c.take('Z') || c.take('z')) {
    offsetSeconds = 0;
  } else {
    const char sign = c.peek();
    if (sign != '+' && sign != '-') return std::nullopt;
    ++c.pos;
    int oh = 0, om = 0;
    if (!c.digits(2, oh)) return std::nullopt;
    // Accepts "+05", "+0530" and "+05:30"; a colon must be followed by minutes.
    if (!c.atEnd()) {
      c.take(':');
      if (!c.digits(2, om)) return std::nullopt;
    }
    if (oh > 23 || om > 59) return std::nullopt;
    offsetSeconds = (oh * 3600 + om * 60) * (sign == '-' ? -1 : 1);
  }
  if (!c.atEnd()) return std::nullopt;
  const QDateTime utc(date, time, Qt::UTC);
  // The offset is subtracted to reach UTC: 12:00+05:30 has 19800 seconds and becomes 06:30 UTC.
  return toLocal(utc.toMSecsSinceEpoch() - qint64(offsetSeconds) * 1000);
}

}  // namespace

const json& asJson(const json& value) {
  return value.is_object() ? value : emptyObject();
}

// The reference points into `object` or to the static null, so it must not be used after `object`
// is gone.
const json& member(const json& object, const char* key) {
  if (!object.is_object()) return nullValue();
  const auto it = object.find(key);
  return it == object.end() ? nullValue() : *it;
}

qint64 asInt(const json& value, qint64 fallback) {
  return numberToInt(value).value_or(fallback);
}

std::optional<qint64> asIntOrNull(const json& value) {
  return numberToInt(value);
}

std::optional<double> asDoubleOrNull(const json& value) {
  if (!value.is_number()) return std::nullopt;
  const double d = value.get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

QString asString(const json& value, const QString& fallback) {
  if (!value.is_string()) return fallback;
  const auto& s = *value.get_ptr<const json::string_t*>();
  // The explicit length keeps text after an embedded NUL.
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Keeps an empty string apart from a missing one, which asString alone cannot do.
std::optional<QString> asStringOrNull(const json& value) {
  if (!value.is_string()) return std::nullopt;
  return asString(value);
}

bool asBool(const json& value, bool fallback) {
  return value.is_boolean() ? *value.get_ptr<const json::boolean_t*>() : fallback;
}

QStringList asStringList(const json& value) {
  QStringList out;
  if (!value.is_array()) return out;
  out.reserve(static_cast<qsizetype>(value.size()));
  for (const auto& element : value) {
    if (element.is_string()) out.push_back(asString(element));
  }
  return out;
}

std::optional<QDateTime> asTime(const json& value) {
  if (!value.is_string()) return std::nullopt;
  return parseIsoTime(*value.get_ptr<const json::string_t*>());
}

json deepCopy(const json& value) {
  if (!value.is_structured()) return value;
  // Each pending entry copies the children of one source container into its
  // freshly made target; targets are reached by pointer, which stays valid
  // because a container is filled completely before its children are.
  struct Pending {
    const json* source;
    json* target;
  };
  json root = value.is_array() ? json::array() : json::object();
  std::vector<Pending> stack{{&value, &root}};
  while (!stack.empty()) {
    // Copied rather than referenced, because the pushes below can overwrite or move the stack's
    // entries.
    const Pending p = stack.back();
    stack.pop_back();
    if (p.source->is_array()) {
      auto& out = *p.target->get_ptr<json::array_t*>();
      out.reserve(p.source->size());
      for (const auto& child : *p.source) {
        out.push_back(child.is_structured() ? (child.is_array() ? json::array() : json::object())
                                            : child);
      }
      // Runs only once `out` is full, since growing the array could move elements whose addresses
      // are on the stack.
      for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i].is_structured()) stack.push_back({&(*p.source)[i], &out[i]});
      }
    } else {
      auto& out = *p.target->get_ptr<json::object_t*>();
      for (auto it = p.source->begin(); it != p.source->end(); ++it) {
        const auto& child = it.value();
        auto& slot = out[it.key()];
        slot = child.is_structured() ? (child.is_array() ? json::array() : json::object()) : child;
        // Map entries do not move when others are added, so the address can be taken during the
        // fill.
        if (slot.is_structured()) stack.push_back({&child, &slot});
      }
    }
  }
  return root;
}
