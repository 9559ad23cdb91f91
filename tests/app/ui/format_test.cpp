/*
 * Checks the text the app shows for sizes, rates, durations, relative times, devices, name lists
 * and exit nodes, in English and Arabic. Most tests pass a fixed local time as the present, so an
 * expected string follows from the difference between two written times. Such times mean the same
 * instant on different machines because the time zone is pinned before the tests run. Several
 * tests build their inputs through the app's own JSON parsers, and expected strings wrap technical
 * values in the same direction isolates the formatters add.
 */
#include <gtest/gtest.h>

#include <QTimeZone>
#include "../../support/pinned_time_zone.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/models/device.h"
#include "core/models/exit_nodes.h"
#include "l10n/app_localizations.h"
#include "l10n/gen/format_texts.h"
#include "quick_harness.h"
#include "records/device_json.h"
#include "ui/format/fmt.h"
#include "ui/format/ltr.h"
#include "ui/mw_format.h"
#include "visual_words.h"

using namespace mw::fmt;
using mw::ui::ltr;

namespace {

// Pinned while the globals are initialised, since at() below reads the local zone when it builds a
// time. The constant exists for the call's side effect.
[[maybe_unused]] const bool formatTestZonePinned = mwtest::pinTimeZone();

const AppLocalizations& en() {
  return lookupAppLocalizations(QStringLiteral("en"));
}
const AppLocalizations& ar() {
  return lookupAppLocalizations(QStringLiteral("ar"));
}

// The year is fixed at 2026, which the spring change test relies on for its dates.
QDateTime at(int month, int day, int hour, int minute, int second = 0) {
  return QDateTime(QDate(2026, month, day), QTime(hour, minute, second));  // local (TZ pinned)
}

// Test devices go through the app's parser, so the labels are checked on what parsing yields,
// defaults for absent fields included.
Device device(const DeviceJson& json) {
  return Device::fromJson(json);
}

}  // namespace

// The unit is chosen before rounding, so 999,999 bytes become 999.999 KB and read "1000 KB", not
// "1 MB". One decimal is kept unless it is zero: 1.04 gives "1" and 1.05 gives "1.1". Rates in
// kb/s are rounded to whole numbers, so 1500 reads "2 kb/s", while Mb/s keep their decimal.
TEST(Format, NumbersSizesAndRates) {
  const struct {
    QString got, expected;
  } cases[] = {
      {num(99.96), "100"},
      {num(1.04), "1"},
      {num(1.05), "1.1"},
      {num(12.34), "12.3"},
      {num(100.4), "100"},
      {fmtBytes(0), "0 B"},
      {fmtBytes(999), "999 B"},
      {fmtBytes(-5), "-5 B"},
      {fmtBytes(1000), "1 KB"},
      {fmtBytes(1500), "1.5 KB"},
      {fmtBytes(999'999), "1000 KB"},
      {fmtBytes(1'000'000), "1 MB"},
      {fmtBytes(12'345'678), "12.3 MB"},
      {fmtBytes(999'999'999), "1000 MB"},
      {fmtBytes(1'000'000'000), "1 GB"},
      {fmtGb(2'500'000'000), "2.5"},
      {fmtRate(999), "999 b/s"},
      {fmtRate(1000), "1 kb/s"},
      {fmtRate(1500), "2 kb/s"},
      {fmtRate(1'500'000), "1.5 Mb/s"},
      {fmtMs(en(), 12), ltr("12 ms")},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

// Minutes are cut, not rounded: 59 min 59 s stays "59 min". From one hour on the minutes are shown
// even when zero, and a negative duration is held at 0.
TEST(Format, DurationsAndClock) {
  EXPECT_EQ(fmtDuration(en(), 59 * 60 + 59), "59 min");
  EXPECT_EQ(fmtDuration(en(), 125 * 60), "2 h 5 min");
  EXPECT_EQ(fmtDuration(en(), 3600), "1 h 0 min");
  EXPECT_EQ(fmtDuration(en(), -300), "0 min");
  EXPECT_EQ(fmtDuration(ar(), 125 * 60), "2 س 5 د");
  EXPECT_EQ(fmtClock(at(3, 7, 9, 5)), "09:05");
  EXPECT_EQ(fmtDate(en(), at(3, 7, 9, 5)), "Mar 7");
  EXPECT_EQ(fmtDate(ar(), at(3, 7, 9, 5)), "7 مارس");
}

// For the past, a time ahead of now counts as "just now" in fmtAgo and as "1 min" in fmtAgoShort.
// The short form keeps hours until a full 48 h: 10:01 on the 12th is 47 h 59 min ago and reads "47
// h", one minute earlier reads "2 days ago". fmtAgo already says "yesterday" for 25 h.
TEST(Format, RelativeTimesAroundTenOnTheFourteenth) {
  const QDateTime now = at(3, 14, 10, 0);
  // For the future, 24 h 30 min reads "in 25 h" and 29 min reads "in 1 h", yet 47 h 40 min stays
  // at 47, so that 48 hours never appear beside "in 2 days". A missing time means "—" for last
  // seen, "never" for fmtIn and "permanent" for fmtUntil and fmtEnds. The flag of fmtEnds asks for
  // the long form in hours: noon on the 15th is 26 h away.
  const struct {
    QString got, expected;
  } cases[] = {
      {fmtAgo(en(), at(3, 14, 9, 59, 30), now), "just now"},
      {fmtAgo(en(), at(3, 14, 10, 5), now), "just now"},
      {fmtAgo(en(), at(3, 14, 9, 15), now), "45 min ago"},
      {fmtAgo(en(), at(3, 14, 1, 0), now), "9 h ago"},
      {fmtAgo(en(), at(3, 13, 9, 0), now), "yesterday"},
      {fmtAgo(en(), at(3, 12, 9, 0), now), "2 days ago"},
      {fmtAgo(en(), std::nullopt, now), "—"},
      {fmtAgo(ar(), at(3, 14, 9, 15), now), "منذ 45 د"},
      {fmtAgoShort(en(), at(3, 13, 4, 0), now), "30 h"},
      {fmtAgoShort(en(), at(3, 12, 9, 0), now), "2 days ago"},
      {fmtAgoShort(en(), at(3, 12, 10, 1), now), "47 h"},
      {fmtAgoShort(en(), at(3, 12, 10, 0), now), "2 days ago"},
      {fmtAgoShort(en(), at(3, 14, 10, 30), now), "1 min"},
      {fmtIn(en(), at(3, 15, 10, 30), now), "in 25 h"},
      {fmtIn(en(), at(3, 14, 10, 29), now), "in 1 h"},
      {fmtIn(en(), at(3, 16, 9, 40), now), "in 47 h"},
      {fmtIn(en(), at(3, 16, 10, 0), now), "in 2 days"},
      {fmtIn(en(), at(3, 14, 9, 0), now), "expired"},
      {fmtIn(en(), std::nullopt, now), "never"},
      {fmtIn(ar(), at(3, 15, 10, 30), now), "بعد 25 س"},
      {fmtEndsAt(en(), at(3, 15, 8, 0), now), "tomorrow · " + ltr("08:00")},
      {fmtEndsAt(en(), at(3, 14, 8, 0), now), "today · " + ltr("08:00")},
      {fmtEndsAt(en(), at(3, 20, 18, 0), now), "Mar 20 · " + ltr("18:00")},
      {fmtUntil(en(), at(3, 20, 18, 0), now), "until Mar 20"},
      {fmtUntil(en(), at(3, 14, 18, 0), now), "until " + ltr("18:00")},
      {fmtUntil(en(), at(3, 15, 18, 0), now), "until tomorrow"},
      {fmtUntil(en(), std::nullopt, now), "permanent"},
      {fmtEnds(en(), at(3, 14, 10, 5), false, now), "ends today · " + ltr("10:05")},
      {fmtEnds(en(), at(3, 15, 12, 0), false, now), "ends tomorrow"},
      {fmtEnds(en(), at(3, 15, 12, 0), true, now), FormatTexts::of(en()).endsInHoursLong(26)},
      {fmtEnds(en(), at(3, 19, 12, 0), false, now), "ends Mar 19"},
      {fmtEnds(en(), at(3, 14, 9, 0), true, now), "expired"},
      {fmtEnds(en(), std::nullopt, false, now), "permanent"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

// Elapsed minutes win over the calendar: 40 minutes ago is not "yesterday" although midnight has
// passed. After 90 minutes the date decides, though far less than a day has gone by.
TEST(Format, AgoAcrossMidnight) {
  const QDateTime lateYesterday = at(3, 13, 23, 30);
  EXPECT_EQ(fmtAgo(en(), lateYesterday, at(3, 14, 0, 10)), "40 min ago");
  EXPECT_EQ(fmtAgo(en(), lateYesterday, at(3, 14, 1, 0)), "yesterday");
}

TEST(Format, TomorrowIsADayOfSecondsAcrossTheSpringChange) {
  // Berlin skips 02:00-03:00 on 29 March 2026: 86,400 s after 23:30 on the
  // 28th is 00:30 on the 30th.
  const QDateTime now = at(3, 28, 23, 30);
  // Guards the two checks below: without the pinned zone's 23-hour day this sum would land on the
  // 29th and they would test nothing.
  EXPECT_EQ(now.addSecs(86400).date(), QDate(2026, 3, 30));
  // The next calendar day gets its date here because "tomorrow" is the date 86,400 s from now,
  // which is the 30th.
  EXPECT_EQ(fmtEndsAt(en(), at(3, 29, 12, 0), now), "Mar 29 · " + ltr("12:00"));
  EXPECT_EQ(fmtEndsAt(en(), at(3, 30, 0, 15), now), "tomorrow · " + ltr("00:15"));
}

TEST(Format, DeviceLabels) {
  // The real clock will do, as no device here carries a last-seen time.
  const QDateTime now = QDateTime::currentDateTime();
  const Device relay = device(DeviceJson{}.id("a").name("nas").online().connection(
      ConnectionJson("relay").relayRegion("fra").rttMs(38)));
  // The region is shown in capitals, and region and latency are isolated separately, so the dot
  // between them follows the direction of the sentence.
  EXPECT_EQ(connectionLabel(en(), relay, now), "Relay " + ltr("FRA") + " · " + ltr("38 ms"));
  EXPECT_EQ(meshSubLabel(en(), relay, now), "relay " + ltr("FRA") + " · " + ltr("38 ms"));
  const Device bareRelay =
      device(DeviceJson{}.id("b").name("x").online().connection(ConnectionJson("relay")));
  // Without a region or latency the separator goes too, but the space after the word stays.
  EXPECT_EQ(connectionLabel(en(), bareRelay, now), "Relay ");

  const Device unknownOffline =
      device(DeviceJson{}.id("d").name("x").online(false).connection(ConnectionJson("unknown")));
  // With an unknown connection the online flag decides: the same device reads "Unknown" once it is
  // online.
  EXPECT_EQ(connectionLabel(en(), unknownOffline, now), "Offline");
  const Device unknownOnline =
      device(DeviceJson{}.id("d").name("x").online().connection(ConnectionJson("unknown")));
  EXPECT_EQ(connectionLabel(en(), unknownOnline, now), "Unknown");
  EXPECT_EQ(meshSubLabel(en(), unknownOnline, now), "—");
  EXPECT_EQ(latencyLabel(en(), unknownOnline, now), "—");

  EXPECT_EQ(osLabel(device(DeviceJson{}.id("e").name("x").os("linux"))), "Linux");
  // A version replaces the system's name rather than being added to it.
  EXPECT_EQ(osLabel(device(DeviceJson{}.id("e").name("x").os("linux").osVersion("Debian 12"))),
            "Debian 12");
  EXPECT_EQ(deviceIcon(DeviceKind::desktop), "devices");
  EXPECT_EQ(deviceIcon(DeviceKind::tv), "tv");
  EXPECT_EQ(lanKindLabel(ar(), LanDeviceKind::nas), "NAS");
}

// Numbers with their units as they stand on screen, left to right. English
// reads that way; an Arabic phrase reads from the right, so there each unit
// stands to the left of its own number, and only a technical value ("12 ms")
// keeps its left-to-right order inside it.
TEST(Format, ValuesWithUnitsStandBesideTheirOwnNumbersOnScreen) {
  QuickHarness::ensureApp();
  const QDateTime now = at(3, 14, 10, 0);
  // 07:00 UTC is 08:00 in the pinned zone in mid-March, two hours before now; hence the "2 h"
  // below.
  const Device offline = device(DeviceJson{}
                                    .id("a")
                                    .name("nas")
                                    .online(false)
                                    .connection(ConnectionJson("offline"))
                                    .lastSeenAt("2026-03-14T07:00:00Z"));
  const Device direct = device(
      DeviceJson{}.id("b").name("nas").online().connection(ConnectionJson("direct").rttMs(12)));
  const struct {
    QString text;
    // Listed from left to right as seen, so the words of an Arabic phrase appear here in reverse
    // reading order.
    QStringList seen;
  } cases[] = {
      {fmtDuration(en(), 145 * 60), {"2", "h", "25", "min"}},
      {fmtDuration(ar(), 145 * 60), {"د", "25", "س", "2"}},
      {fmtIn(ar(), at(3, 15, 10, 30), now), {"س", "25", "بعد"}},
      {connectionLabel(en(), offline, now), {"Offline", "·", "2", "h"}},
      {connectionLabel(ar(), offline, now), {"س", "2", "·", "متصل", "غير"}},
      {connectionLabel(ar(), direct, now), {"12", "ms", "·", "مباشر"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mwtest::visualWords(c.text), c.seen) << c.text.toStdString();
}

TEST(Format, NamesHostnamesAndIsolates) {
  EXPECT_EQ(namesList(en(), {}), "");
  EXPECT_EQ(namesList(en(), {"a"}), "a");
  EXPECT_EQ(namesList(en(), {"a", "b"}), "a and b");
  EXPECT_EQ(namesList(en(), {"a", "b", "c"}), "a, b and c");
  // The Arabic "and" is written joined to the last name, with no space between.
  EXPECT_EQ(namesList(ar(), {"أ", "ب", "ج"}), "أ، ب وج");
  EXPECT_TRUE(looksLikeHostname("nas-1.home"));
  EXPECT_FALSE(looksLikeHostname("Nas"));
  EXPECT_FALSE(looksLikeHostname("-nas"));
  EXPECT_FALSE(looksLikeHostname(""));
  // A regular expression ending in $ also matches before a final line feed, so a name with one at
  // its end needs its own check.
  EXPECT_FALSE(looksLikeHostname("nas\n"));
  EXPECT_FALSE(looksLikeHostname("nas\r\n"));
  EXPECT_FALSE(looksLikeHostname("\nnas"));
  EXPECT_FALSE(looksLikeHostname("nas\nbox"));
  // An empty value gets no isolates, as the two invisible characters would make it non-empty.
  EXPECT_EQ(ltr(""), "");
  EXPECT_EQ(ltr("100.64.0.1"), QString(QChar(0x2066)) + "100.64.0.1" + QChar(0x2069));
}

// The mode is looked at before the node: a node id that is still set changes nothing while the
// mode is off or per app. An id found in neither list reads the same as no id.
TEST(Format, ExitSummary) {
  const ExitNodes nodes = ExitNodes::fromJson(nlohmann::json::parse(R"({
      "mine": [{"device": {"id": "m1", "name": "home-server"}}],
      "shared": [{"device": {"id": "s1", "name": "Dana's PC"}}]})"));
  const std::optional<QString> none;
  const struct {
    ExitMode mode;
    std::optional<QString> id;
    const char *row, *status;
  } cases[] = {
      {ExitMode::perApp, QString("m1"), "Per app", "Exit node: per app"},
      {ExitMode::off, QString("m1"), "None", "Exit node: off"},
      {ExitMode::wholeDevice, QString("m1"), "home-server", "Exit node: home-server"},
      {ExitMode::wholeDevice, QString("s1"), "Dana's PC", "Exit node: Dana's PC"},
      {ExitMode::wholeDevice, QString("gone"), "None", "Exit node: None"},
      {ExitMode::wholeDevice, none, "None", "Exit node: None"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(exitRowValue(en(), c.mode, c.id, nodes), c.row) << c.row;
    EXPECT_EQ(exitStatus(en(), c.mode, c.id, nodes), c.status) << c.status;
  }
  EXPECT_EQ(exitRowValue(ar(), ExitMode::perApp, none, nodes), "لكل تطبيق");
  EXPECT_EQ(exitStatus(ar(), ExitMode::off, none, nodes), "عقدة الخروج: متوقفة");
}

TEST(Format, ViewFaceNamesIconsAndReadsThePinnedNow) {
  MwFormat* f = MwFormat::instance();
  // The object is shared by the whole process, so the pinned time would last into later tests if
  // resetNow() were not called below.
  f->setNow(at(3, 14, 10, 0));
  EXPECT_EQ(f->now(), at(3, 14, 10, 0));
  EXPECT_EQ(f->deviceIcon("laptop"), "laptop");
  // A kind the app does not know falls back to the general icon.
  EXPECT_EQ(f->deviceIcon("fridge"), "devices");
  f->resetNow();
  // The two clock readings happen at slightly different moments, hence a tolerance instead of
  // equality.
  EXPECT_LT(std::abs(f->now().secsTo(QDateTime::currentDateTime())), 5);
}
