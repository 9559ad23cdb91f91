/*
 * Checks the texts, icons and destinations that devices and notifications are turned into, and
 * then the layout of a page header. The text tests are tables: each row builds a record from JSON,
 * passes it through a pure function with English or Arabic texts, and compares the result. The
 * header test loads real QML, changes the width and measures where the items land. It sets the
 * shared application language, while the text tests pass their language in and don't depend on it.
 */
#include <gtest/gtest.h>

#include <QQuickItem>

#include <nlohmann/json.hpp>

#include "features/common/device_summaries.h"
#include "features/common/notification_title.h"
#include "l10n/app_language.h"
#include "l10n/app_localizations.h"
#include "l10n/gen/common_views_texts.h"
#include "quick_harness.h"
#include "records/device_json.h"
#include "ui/mw_theme.h"
#include "wait_for.h"

namespace {

using namespace mw::common;
using nlohmann::json;

const AppLocalizations& en() {
  return lookupAppLocalizations(QStringLiteral("en"));
}
const AppLocalizations& ar() {
  return lookupAppLocalizations(QStringLiteral("ar"));
}

// U+2066 opens a left-to-right isolate and U+2069 closes it, so a name or address keeps its own
// order inside an Arabic sentence. They are invisible, yet they count in every string comparison
// here.
const QString kLri = QStringLiteral("\u2066");
const QString kPdi = QStringLiteral("\u2069");
QString ltr(const QString& s) {
  return kLri + s + kPdi;
}

// The row's fields are laid over a base device, so a row states only what matters to it.
Device device(const DeviceJson& j) {
  return Device::fromJson(DeviceJson{}.id("d1").name("nas-01").update(j));
}

TEST(DeviceSummaries, SharedSummaryCountsFriendsAndPortsWhenGiven) {
  struct Case {
    DeviceJson summary;
    const char* english;
  };
  // No friends gives a dash even when ports are counted, as with (0, 3). A port count left out
  // drops that part, while a count of 0 is still written as "0 ports".
  const Case cases[] = {
      {DeviceJson{}, "—"},
      {DeviceJson{}.shareSummary(0, 3), "—"},
      {DeviceJson{}.shareSummary(1), "1 friend"},
      {DeviceJson{}.shareSummary(2), "2 friends"},
      {DeviceJson{}.shareSummary(2, 1), "2 friends · 1 port"},
      {DeviceJson{}.shareSummary(2, 0), "2 friends · 0 ports"},
      {DeviceJson{}.shareSummary(3, 5), "3 friends · 5 ports"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sharedSummary(en(), device(c.summary)), c.english) << c.summary.ordered().dump();
  }
  // The Arabic wording comes from the generated texts, so this row pins the order of the two parts
  // and the separator, not the plural forms.
  EXPECT_EQ(sharedSummary(ar(), device(DeviceJson{}.shareSummary(2, 1))),
            CommonViewsTexts::of(ar()).sharedFriends(2) + " · " +
                CommonViewsTexts::of(ar()).sharedPorts(1));
}

TEST(DeviceSummaries, RolesInOrderAndTheRelayRegionInTheSuffix) {
  struct Case {
    DeviceJson j;
    const char* roles;
    QString suffix;
  };
  // Roles come out as exit, subnet, game host whatever order they were set in: the third row sets
  // the game host first and still reads it last. A direct connection adds nothing to the suffix. A
  // relay adds its region in capitals, "fra" as an isolated "FRA", and without a region the suffix
  // is "relay " with its trailing space.
  const Case cases[] = {
      {DeviceJson{}, "—", ""},
      {DeviceJson{}.gameHost(), "Game host", "game host"},
      {DeviceJson{}.gameHost().exitNode().subnetRouter(), "Exit · Subnet · Game host",
       "exit · subnet · game host"},
      {DeviceJson{}.connection(ConnectionJson("direct")), "—", ""},
      {DeviceJson{}.exitNode().connection(ConnectionJson("relay").relayRegion("fra")), "Exit",
       "exit · relay " + ltr("FRA")},
      {DeviceJson{}.connection(ConnectionJson("relay")), "—", "relay "},
  };
  for (const Case& c : cases) {
    const Device d = device(c.j);
    EXPECT_EQ(rolesSummary(en(), d), c.roles) << c.j.ordered().dump();
    EXPECT_EQ(roleSuffix(en(), d), c.suffix) << c.j.ordered().dump();
  }
  EXPECT_EQ(rolesSummary(ar(), device(DeviceJson{}.exitNode())), "خروج");
}

// The actions fit beside the title from 720 up; 719.5 shows that a fractional width is not rounded
// up to the limit.
TEST(DeviceSummaries, TheHeaderBreakpoint) {
  EXPECT_TRUE(headerActionsBeside(720));
  EXPECT_FALSE(headerActionsBeside(719));
  EXPECT_FALSE(headerActionsBeside(719.5));
}

TEST(DeviceSummaries, PingAndCopySnacks) {
  const QString name = ltr("nas-01");
  // A missing round-trip time alone makes this an error snack; the connection type, direct or
  // offline, does not change the text.
  EXPECT_EQ(pingSnack(en(), "nas-01", {std::nullopt, ConnectionType::direct, std::nullopt}),
            (Snack{name + " didn’t answer", true}));
  EXPECT_EQ(pingSnack(ar(), "nas-01", {std::nullopt, ConnectionType::offline, std::nullopt}),
            (Snack{"لم يستجب " + name, true}));

  // Only the start and end are compared, which leaves the way the time is written between them
  // free to change.
  const Snack direct = pingSnack(en(), "nas-01", {12, ConnectionType::direct, std::nullopt});
  EXPECT_FALSE(direct.error);
  EXPECT_TRUE(direct.text.startsWith(name + " · ")) << direct.text.toStdString();
  EXPECT_TRUE(direct.text.endsWith(" · direct"));

  const Snack relay = pingSnack(en(), "nas-01", {40, ConnectionType::relay, QString("ams")});
  EXPECT_TRUE(relay.text.endsWith(" · relay " + ltr("AMS"))) << relay.text.toStdString();
  const Snack bare = pingSnack(en(), "nas-01", {40, ConnectionType::relay, std::nullopt});
  EXPECT_TRUE(bare.text.endsWith(" · relay ")) << bare.text.toStdString();

  EXPECT_EQ(copiedSnack(en(), "100.64.0.1"), "Copied " + ltr("100.64.0.1"));
}

AppNotification note(const char* kind, json data = json::object(),
                     const char* title = "Server title") {
  return AppNotification::fromJson(
      {{"id", "n1"}, {"kind", kind}, {"title", title}, {"body", "b"}, {"data", std::move(data)}});
}

const json kAnn = {{"id", "u1"}, {"username", "ann"}, {"display_name", "Ann"}};

TEST(NotificationTitle, EveryKindInEnglishAndArabic) {
  struct Case {
    const char* kind;
    json data;
    QString english;
    QString arabic;
  };
  // Kinds whose sentence has no place for a sender keep the server's title even when one is given.
  // In the last row "from" is a plain string and not an object, which counts as no sender.
  const Case cases[] = {
      {"share_bundle",
       {{"from", kAnn}, {"count", 3}},
       CommonViewsTexts::of(en()).ntfShareBundle("Ann", 3),
       CommonViewsTexts::of(ar()).ntfShareBundle("Ann", 3)},
      {"friend_request", {{"from", kAnn}}, "Ann wants to be friends", "يريد Ann أن يصبح صديقك"},
      {"friend_accepted",
       {{"from", kAnn}},
       "Ann accepted your friend request",
       "قبِل Ann طلب صداقتك"},
      {"room_invite",
       {{"from", kAnn}, {"room_name", "LAN night"}},
       "Ann invited you to LAN night",
       "دعاك Ann إلى LAN night"},
      {"dns_suggestion", {{"from", kAnn}}, "Ann suggested DNS settings", "اقترح Ann إعدادات DNS"},
      {"share_revoked", {{"from", kAnn}}, "Server title", "Server title"},
      {"share_expired", {{"from", kAnn}}, "Server title", "Server title"},
      {"cap_reached", {{"from", kAnn}}, "Server title", "Server title"},
      {"other", {{"from", kAnn}}, "Server title", "Server title"},
      // Without a sender every kind keeps the server's title.
      {"friend_request", json::object(), "Server title", "Server title"},
      {"share_bundle", {{"from", "Ann"}}, "Server title", "Server title"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(notificationTitle(en(), note(c.kind, c.data)), c.english) << c.kind;
    EXPECT_EQ(notificationTitle(ar(), note(c.kind, c.data)), c.arabic) << c.kind;
  }
}

TEST(NotificationTitle, CountsRoomNamesAndSenderNamesFromOutside) {
  // The bundle's count: missing or not a whole number reads as one thing.
  EXPECT_EQ(notificationTitle(en(), note("share_bundle", {{"from", kAnn}})),
            CommonViewsTexts::of(en()).ntfShareBundle("Ann", 1));
  // A numeric string, a fraction, null and a boolean all read as 1, so odd data from the server
  // still gives a sentence.
  for (const json& count : {json("5"), json(2.5), json(nullptr), json(true)}) {
    const json data = {{"from", kAnn}, {"count", count}};
    EXPECT_EQ(notificationTitle(en(), note("share_bundle", data)),
              CommonViewsTexts::of(en()).ntfShareBundle("Ann", 1))
        << count.dump();
  }
  // The checks above take their expected text from the same generated source, so the wording for
  // one thing is spelled out here once.
  EXPECT_TRUE(notificationTitle(en(), note("share_bundle", {{"from", kAnn}}))
                  .endsWith(" shared 1 thing with you"));
  // A number stored as floating point but whole, 4.0, is accepted as 4, unlike 2.5 above.
  EXPECT_EQ(notificationTitle(en(), note("share_bundle", {{"from", kAnn}, {"count", 4.0}})),
            CommonViewsTexts::of(en()).ntfShareBundle("Ann", 4));

  // No room name (or not a text): the server's title.
  EXPECT_EQ(notificationTitle(en(), note("room_invite", {{"from", kAnn}}, "Friday")),
            "Ann invited you to Friday");
  // A room name that is a number is ignored, and the title passed to note(), "Friday", fills its
  // place in the sentence.
  EXPECT_EQ(
      notificationTitle(en(), note("room_invite", {{"from", kAnn}, {"room_name", 7}}, "Friday")),
      "Ann invited you to Friday");

  // A blank display name falls back to the user name; direction controls go.
  const json sly = {{"id", "u2"}, {"username", "sly"}, {"display_name", "\u202Eevil\u2066"}};
  EXPECT_EQ(notificationTitle(en(), note("friend_request", {{"from", sly}})),
            "evil wants to be friends");
  const json blank = {{"id", "u3"}, {"username", "bob"}, {"display_name", "  "}};
  EXPECT_EQ(notificationTitle(en(), note("dns_suggestion", {{"from", blank}})),
            "bob suggested DNS settings");
}

TEST(NotificationTitle, IconsAndDestinationsByKind) {
  struct Case {
    NotificationKind kind;
    const char* icon;
    std::optional<Dest> target;
  };
  // Icon and destination are chosen separately: a reached cap has the globe icon but opens Shares
  // like the share kinds. The kind "other" leads nowhere, so its target is empty.
  const Case cases[] = {
      {NotificationKind::shareBundle, "share", Dest::Shares},
      {NotificationKind::shareRevoked, "share", Dest::Shares},
      {NotificationKind::shareExpired, "share", Dest::Shares},
      {NotificationKind::capReached, "globe", Dest::Shares},
      {NotificationKind::friendRequest, "userPlus", Dest::Friends},
      {NotificationKind::friendAccepted, "userPlus", Dest::Friends},
      {NotificationKind::roomInvite, "gamepad", Dest::Gaming},
      {NotificationKind::dnsSuggestion, "server", Dest::Dns},
      {NotificationKind::other, "bell", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(notificationIcon(c.kind), c.icon);
    EXPECT_EQ(notificationTarget(c.kind), c.target) << c.icon;
  }
}

}  // namespace

namespace {

// An inline header's title and subtitle share a line 16 apart while both
// fit; past that the subtitle goes under the title, 6 below it, at the start
// edge in either direction.
TEST(PageHeaderView, AnInlineSubtitleBesideTheTitleOrOnTheNextLine) {
  for (bool rtl : {false, true}) {
    SCOPED_TRACE(rtl ? "right to left" : "left to right");
    AppLanguage::instance()->setChosenCode(rtl ? QStringLiteral("ar") : QStringLiteral("en"));
    QuickHarness h({800, 300});
    // Mirroring follows the theme and is inherited by the children, so one QML source serves both
    // directions. At 700 wide, the 300 wide subtitle and the gap of 16 leave 384 for the title,
    // enough for one line.
    ASSERT_NE(h.load(R"(
      import QtQuick
      import Marrowin.Ui
      import Marrowin.Features.Common
      Item {
        LayoutMirroring.enabled: MwTheme.rtl
        LayoutMirroring.childrenInherit: true
        PageHeader {
          objectName: "header"
          width: 700
          inline: true
          title: "Gaming"
          subtitle: Rectangle { objectName: "subtitle"; width: 300; height: 20 }
        }
      })"),
              nullptr);
    QQuickItem* header = h.find("header");
    QQuickItem* subtitle = h.find("subtitle");
    QQuickItem* title = h.find("headerTitleBlock")->childItems().constFirst();
    // Title and subtitle may have different parents, so both are mapped to scene coordinates
    // before they are compared.
    const auto rect = [](QQuickItem* i) {
      return i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
    };
    ASSERT_TRUE(mwtest::waitFor([&] { return subtitle->width() > 0; }));
    QRectF t = rect(title), s = rect(subtitle);
    // The gap lies on the title's trailing side, which is its left edge when reading right to
    // left.
    EXPECT_NEAR(rtl ? t.left() - s.right() : s.left() - t.right(), 16, 0.5);
    EXPECT_NEAR(s.center().y(), t.center().y(), 0.5);

    // At 400 wide only 400 - 300 - 16 = 84 is left for the title, too little, so the subtitle has
    // to wrap.
    header->setWidth(400);
    // The new layout may arrive after the width is set, so the positions are read again only once
    // the subtitle has moved below.
    ASSERT_TRUE(mwtest::waitFor([&] { return rect(subtitle).top() > rect(title).top(); }));
    t = rect(title);
    s = rect(subtitle);
    EXPECT_NEAR(s.top() - t.bottom(), 6, 0.5);
    // The header starts at scene x 0, so its start edge is 400 from right to left and 0 otherwise.
    if (rtl) {
      EXPECT_NEAR(s.right(), 400, 0.5);
      EXPECT_NEAR(t.right(), 400, 0.5);
    } else {
      EXPECT_NEAR(s.left(), 0, 0.5);
      EXPECT_NEAR(t.left(), 0, 0.5);
    }
  }
  // The language is shared by the process; later tests get English back.
  AppLanguage::instance()->setChosenCode(QStringLiteral("en"));
}

}  // namespace
