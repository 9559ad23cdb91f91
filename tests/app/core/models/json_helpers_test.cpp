/*
 * Pins down the lenient JSON readers that the records are built from: integers, reals, strings,
 * booleans, lists, members and times, and the deep copy. Each reader takes a value of any JSON
 * type and answers with a fallback, an empty optional or an empty container when the type or range
 * does not fit. The time zone is pinned before the tests run, because times without an offset are
 * read in local time and the expected instants assume Berlin.
 */
#include "core/models/json_helpers.h"

#include <gtest/gtest.h>

#include "../../../support/pinned_time_zone.h"

#include <QTimeZone>

#include <cmath>
#include <limits>
#include <string>

#include "json_literal.h"

using nlohmann::json;

namespace {

// Initialized with the other globals of this file, so the zone is set before a test converts a
// time. Only the side effect matters; nothing reads the value.
[[maybe_unused]] const bool jsonHelpersZonePinned = mwtest::pinTimeZone();

using mwtest::J;

// Builds the expected instants in UTC, so that they do not go through the local zone rules under
// test.
QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

}  // namespace

TEST(JsonHelpers, IntegersTruncateTowardZeroAndOutOfRangeTakesTheFallback) {
  const double inf = std::numeric_limits<double>::infinity();
  // The limit is the range of a signed 64-bit integer, about 9.22e18, so 9.2e18 is accepted and
  // 9.3e18 gives the fallback -1. The range is lopsided: -2^63 fits, but +2^63 is one too many.
  // Infinity and NaN have no JSON spelling, so those rows are built from doubles.
  struct Case {
    json value;
    qint64 expected;
  } cases[] = {
      {J("42"), 42},
      {J("-7"), -7},
      {J("2.9"), 2},
      {J("-7.9"), -7},
      {J("9223372036854775807"), std::numeric_limits<qint64>::max()},
      {J("-9223372036854775808"), std::numeric_limits<qint64>::min()},
      {J("9223372036854775808"), -1},   // unsigned beyond int64
      {J("18446744073709551615"), -1},  // largest unsigned
      {J("9.2e18"), 9200000000000000000},
      {J("9.3e18"), -1},
      {J("-9.3e18"), -1},
      {J("1e300"), -1},
      {json(-9223372036854775808.0), std::numeric_limits<qint64>::min()},
      {json(9223372036854775808.0), -1},  // 2^63 exactly
      {json(inf), -1},
      {json(-inf), -1},
      {json(std::nan("")), -1},
      {J("\"3\""), -1},
      {J("true"), -1},
      {J("null"), -1},
      {J("[1]"), -1},
      {J("{}"), -1},
  };
  for (const auto& c : cases) {
    // The library dumps infinity and NaN as null, so a failure in those rows shows up as "null" in
    // the trace.
    SCOPED_TRACE(c.value.dump());
    EXPECT_EQ(asInt(c.value, -1), c.expected);
  }
  EXPECT_EQ(asInt(J("\"x\"")), 0);
  EXPECT_EQ(asIntOrNull(J("\"5\"")), std::nullopt);
  // Out of range gives no value at all here, instead of a number cut to the nearest limit.
  EXPECT_EQ(asIntOrNull(J("1e300")), std::nullopt);
  EXPECT_EQ(asIntOrNull(J("5.5")), 5);
}

TEST(JsonHelpers, RealNumbersAcceptAnyFiniteNumber) {
  EXPECT_EQ(asDoubleOrNull(J("3")), 3.0);
  // The largest unsigned integer is accepted here, though `asInt` refuses it. It is rounded to the
  // nearest double, as is the literal it is compared with.
  EXPECT_EQ(asDoubleOrNull(J("18446744073709551615")), 18446744073709551615.0);
  EXPECT_EQ(asDoubleOrNull(J("-0.25")), -0.25);
  EXPECT_EQ(asDoubleOrNull(J("\"0.5\"")), std::nullopt);
  EXPECT_EQ(asDoubleOrNull(J("null")), std::nullopt);
  EXPECT_EQ(asDoubleOrNull(json(std::nan(""))), std::nullopt);
  EXPECT_EQ(asDoubleOrNull(json(std::numeric_limits<double>::infinity())), std::nullopt);
}

TEST(JsonHelpers, ScalarsOfTheWrongTypeTakeTheirDefaults) {
  EXPECT_EQ(asString(J("\"h\\u00e9\"")), QString::fromUtf8("h\xc3\xa9"));
  EXPECT_EQ(asString(J("5"), QStringLiteral("d")), QStringLiteral("d"));
  EXPECT_EQ(asStringOrNull(J("false")), std::nullopt);
  // An empty string is a value, so the optional is set; only a wrong type leaves it empty.
  EXPECT_EQ(asStringOrNull(J("\"\"")), QString());
  EXPECT_TRUE(asBool(J("true"), false));
  // The text "false" is not parsed. It is not a boolean, so the fallback true is returned.
  EXPECT_TRUE(asBool(J("\"false\""), true));
  EXPECT_FALSE(asBool(J("1"), false));
}

// Only elements that are objects reach the reader function; numbers, strings, null and nested
// arrays are skipped before it is called.
TEST(JsonHelpers, ListsSkipElementsOfTheWrongKind) {
  const auto ids = asList(J(R"([{"id": "a"}, 3, "x", null, {"id": "b"}, [1]])"),
                          [](const json& j) { return asString(member(j, "id")); });
  EXPECT_EQ(ids, (QList<QString>{QStringLiteral("a"), QStringLiteral("b")}));
  // A single object is not taken for a list of one.
  EXPECT_TRUE(asList(J(R"({"id": "a"})"), [](const json&) { return 1; }).isEmpty());
  EXPECT_TRUE(asList(J("null"), [](const json&) { return 1; }).isEmpty());

  // The nested array is skipped whole, so "c" is not pulled up into the result.
  EXPECT_EQ(asStringList(J(R"(["a", 1, null, "b", ["c"]])")),
            (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_TRUE(asStringList(J("\"a\"")).isEmpty());
}

TEST(JsonHelpers, ALongListReadInPartsKeepsItsOrderAndSkipsAsAShortOneDoes) {
  // Thousands of elements are read on several threads where there are any.
  json list = json::array();
  QList<QString> expected;
  for (int i = 0; i < 9000; ++i) {
    // Skips 3, 10, 17 and so on up to 8998, which is 1286 of the 9000 elements. The gaps run
    // through the whole list, so parts read separately yield fewer results than they have elements
    // and must still be joined without holes.
    if (i % 7 == 3) {
      list.push_back(i);  // skipped
      continue;
    }
    list.push_back({{"id", "d" + std::to_string(i)}, {"last_seen_at", "2026-12-17T10:00:00Z"}});
    expected.append(QStringLiteral("d%1").arg(i));
  }
  const auto ids = asList(list, [](const json& j) {
    // What a record's reader does on each thread: times read in its zone.
    EXPECT_TRUE(asTime(member(j, "last_seen_at")).has_value());
    return asString(member(j, "id"));
  });
  // Comparing the whole list catches a lost, doubled or moved element wherever two parts meet.
  EXPECT_EQ(ids, expected);
}

TEST(JsonHelpers, ObjectsAndMembers) {
  const json object = J(R"({"a": 1})");
  // An object is returned by reference and not copied, so the result lives only as long as the
  // value passed in.
  EXPECT_EQ(&asJson(object), &object);
  EXPECT_TRUE(asJson(J("[1]")).is_object());
  EXPECT_TRUE(asJson(J("[1]")).empty());
  // A lookup in something that is not an object gives null, just like a missing key, so lookups
  // can be chained without checks between them.
  EXPECT_TRUE(member(J("[1]"), "a").is_null());
  EXPECT_TRUE(member(object, "b").is_null());
  EXPECT_EQ(member(object, "a"), 1);
}

TEST(JsonHelpers, TimesAreIsoDatesConvertedToLocalTime) {
  // Digits beyond milliseconds are cut, so .123456789 gives 123 ms, and a comma works as the
  // decimal sign. An offset is subtracted to reach UTC: 14:30 at +02:30 is 12:00.
  struct Case {
    const char* text;
    QDateTime instant;
  } cases[] = {
      {"2024-03-01T12:00:00Z", utc(2024, 3, 1, 12, 0)},
      {"2024-03-01 12:00:00Z", utc(2024, 3, 1, 12, 0)},
      {"2024-03-01T12:00Z", utc(2024, 3, 1, 12, 0)},
      {"2024-03-01T12:00:00.123456789Z", utc(2024, 3, 1, 12, 0, 0, 123)},
      {"2024-03-01T12:00:00,5Z", utc(2024, 3, 1, 12, 0, 0, 500)},
      {"2024-03-01T14:30:00+02:30", utc(2024, 3, 1, 12, 0)},
      {"2024-03-01T12:00:00-0100", utc(2024, 3, 1, 13, 0)},
      {"2024-03-01T12:00:00+01", utc(2024, 3, 1, 11, 0)},
      // Without an offset the text is Berlin time: CET in winter, CEST in summer.
      {"2024-03-01T12:00:00", utc(2024, 3, 1, 11, 0)},
      {"2024-07-01T12:00:00", utc(2024, 7, 1, 10, 0)},
      {"2024-03-01", utc(2024, 2, 29, 23, 0)},
      // 02:30 is skipped on the spring-forward night (read as 03:30 summer time)
      // and occurs twice in autumn (read as the first, still summer time).
      {"2024-03-31T02:30:00", utc(2024, 3, 31, 1, 30)},
      {"2024-10-27T02:30:00", utc(2024, 10, 27, 0, 30)},
      {"2024-10-27T03:30:00", utc(2024, 10, 27, 2, 30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto t = asTime(json(c.text));
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->timeZone(), QTimeZone::systemTimeZone());
    // Compared in UTC, so a wrong offset cannot hide behind a correct local clock time.
    EXPECT_EQ(t->toUTC(), c.instant);
  }
  EXPECT_EQ(asTime(json("2024-07-01T10:00:00Z"))->time(), QTime(12, 0));

  // Parsing is strict about shape and range: months and days need two digits, a time needs
  // minutes, a dot needs digits after it, and nothing may follow the offset. A date that does not
  // exist, such as 30 February, is refused and not rolled over into March.
  const json invalid[] = {
      json(""),
      json("yesterday"),
      json("2024-13-01"),
      json("2024-02-30"),
      json("2024-3-1"),
      json("2024-03-01T"),
      json("2024-03-01T25:00"),
      json("2024-03-01T12:00:60"),
      json("2024-03-01T12"),
      json("2024-03-01T12:00:00.Z"),
      json("2024-03-01T12:00:00Zjunk"),
      json("2024-03-01T12:00:00+2"),
      json("2024-03-01T12:00:00+24:00"),
      json(1709294400),
      json(nullptr),
      J(R"({"at": "2024-03-01"})"),
  };
  for (const auto& v : invalid) {
    SCOPED_TRACE(v.dump());
    EXPECT_EQ(asTime(v), std::nullopt);
  }
}

TEST(JsonHelpers, DeepCopyKeepsStructureAndSurvivesDeepNesting) {
  const json value = J(R"({"a": [1, {"b": null, "c": [true, "x"]}], "d": {}, "e": 2.5})");
  EXPECT_EQ(deepCopy(value), value);
  EXPECT_EQ(deepCopy(json(7)), json(7));

  constexpr int depth = 200000;
  const std::string text = std::string(depth, '[') + std::string(depth, ']');
  const json deep = json::parse(text);
  const json copy = deepCopy(deep);
  // Walks down by pointer, because comparing the two values with `==` would recurse once per level
  // and could exhaust the stack.
  const json* p = &copy;
  int levels = 0;
  while (p->is_array() && !p->empty()) {
    p = &(*p)[0];
    ++levels;
  }
  // The innermost array is empty and ends the walk, so there is one step fewer than there are
  // arrays: "[[[]]]" takes 2 steps for 3 arrays.
  EXPECT_EQ(levels, depth - 1);
}
