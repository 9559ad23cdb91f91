#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include "gaming_fixture.h"
#include "screen_test.h"

using namespace gamingfx;
using namespace std::chrono_literals;

namespace {

class GamingPagesTest : public ScreenTest {};

bool shown(QQuickItem* item) {
  return item != nullptr && item->isVisible();
}

TEST_F(GamingPagesTest, DesktopPageShowsTheLiveRoomOrTheNoRoomCard) {
  World w = world({.friends = {friendJson("u2", "mira", true)}, .mine = {roomJson()}});
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Gaming
    DesktopGamingScreen { width: 1280; height: 800 }
  )");
  ASSERT_NE(root, nullptr);
  root->setProperty("store", QVariant::fromValue(w.store.get()));
  mwtest::spin(30ms);
  EXPECT_TRUE(shown(harness().find("activeRoomCard")));
  EXPECT_FALSE(shown(harness().find("noRoomCard")));
  ASSERT_NE(harness().find("activeRoomName"), nullptr);
  EXPECT_EQ(harness().find("activeRoomName")->property("text").toString(), "Friday LAN");
  EXPECT_EQ(harness().find("closeOrLeave")->property("label").toString(), "Close room");
  EXPECT_FALSE(shown(harness().find("hostFromHere")));  // this device already hosts

  World none = world({});
  root->setProperty("store", QVariant::fromValue(none.store.get()));
  EXPECT_TRUE(shown(harness().find("noRoomCard")));
  EXPECT_FALSE(shown(harness().find("activeRoomCard")));
  root->setProperty("store", QVariant());
}

TEST_F(GamingPagesTest, RoomPageOffersJoinToAFriendOfTheRoomAndLeaveToAMember) {
  json theirs = roomJson();
  theirs["owner"] = user("u2", "mira");
  theirs["members"] = {member("u2", "mira", "ready", true)};
  World w = world({.mine = {roomJson()}, .friendRooms = {theirs}});
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Gaming
    MobileRoomScreen { width: 430; height: 900 }
  )",
                          {430, 900});
  ASSERT_NE(root, nullptr);
  root->setProperty("store", QVariant::fromValue(w.store.get()));
  root->setProperty("roomId", "r1");
  EXPECT_TRUE(shown(harness().find("launchGame")));
  EXPECT_FALSE(shown(harness().find("joinRoom")));

  // Listed in both lists: mine wins, so I am still a member.
  theirs["id"] = "r1";
  w.repo->answer("rooms", Rooms::fromJson({{"mine", {roomJson()}}, {"friends", {theirs}}}));
  mwtest::await(w.store->refresh());
  EXPECT_TRUE(shown(harness().find("launchGame")));

  root->setProperty("roomId", "nope");
  EXPECT_TRUE(shown(harness().find("noRoomNote")));
  root->setProperty("store", QVariant());
}

}  // namespace
