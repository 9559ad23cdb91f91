#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include "features/gaming/create_room_model.h"
#include "gaming_fixture.h"
#include "screen_test.h"

using namespace gamingfx;
using namespace std::chrono_literals;

namespace {

class GamingPagesTest : public ScreenTest {
 protected:
  void TearDown() override {
    CreateRoomModel::setDefaultScanner({});
    ScreenTest::TearDown();
  }
};

bool shown(QQuickItem* item) {
  return item != nullptr && item->isVisible();
}

// The first shown button under `item` labelled `text`.
QQuickItem* button(QQuickItem* item, const QString& text) {
  for (QQuickItem* child : item->childItems()) {
    if (child->isVisible() && child->inherits("QQuickAbstractButton") &&
        child->property("text").toString() == text)
      return child;
    if (QQuickItem* found = button(child, text)) return found;
  }
  return nullptr;
}

TEST_F(GamingPagesTest, DesktopPageShowsTheLiveRoomOrTheNoRoomCard) {
  World w = world({.friends = json::array({friendJson("u2", "mira", true)}),
                   .mine = json::array({roomJson()})});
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
  theirs["members"] = json::array({member("u2", "mira", "ready", true)});
  World w = world({.mine = json::array({roomJson()}), .friendRooms = json::array({theirs})});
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
  w.repo->answer("rooms", Rooms::fromJson({{"mine", json::array({roomJson()})},
                                           {"friends", json::array({theirs})}}));
  mwtest::await(w.store->refresh());
  EXPECT_TRUE(shown(harness().find("launchGame")));

  root->setProperty("roomId", "nope");
  EXPECT_TRUE(shown(harness().find("noRoomNote")));
  root->setProperty("store", QVariant());
}

// Choosing a program opens the Qt Quick file dialog (offscreen has no
// platform one) on programs only; opening the file chosen in it makes the
// program the room's game, and the dialog is gone again.
TEST_F(GamingPagesTest, CreateRoomPicksAProgramInTheQtQuickFileDialog) {
  CreateRoomModel::setDefaultScanner([]() -> QCoro::Task<QList<InstalledGame>> { co_return {}; });
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  for (const char* name : {"star_rush.exe", "notes.txt"}) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  World w = world({});
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Gaming
    Item { width: 1280; height: 800; CreateRoomDialog { anchors.centerIn: parent } }
  )");
  ASSERT_NE(root, nullptr);
  QQuickItem* dialog = harness().find("createRoomDialog");
  ASSERT_NE(dialog, nullptr);
  dialog->setProperty("store", QVariant::fromValue(w.store.get()));
  auto* model = dialog->property("model").value<CreateRoomModel*>();
  ASSERT_NE(model, nullptr);
  QQuickItem* loader = harness().find("programDialogLoader");
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->property("item").value<QObject*>(), nullptr);  // made only when asked for

  QQuickItem* chip = harness().find("chooseProgramChip");
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown(chip); }));
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(chip));
  ASSERT_TRUE(model->picking());
  auto* files = harness().find<QObject>("programFileDialog");
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->property("nameFilters").toStringList(), QStringList{"Programs (*.exe)"});

  QQuickItem* overlay = harness().window()->contentItem();
  QQuickItem* list = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    list = qobject_cast<QQuickItem*>(QuickHarness::findIn(overlay, "fileDialogListView"));
    return shown(list);
  }));
  // Once it shows, as a user would, go to the folder of the program.
  const QUrl here = QUrl::fromLocalFile(folder.path());
  files->setProperty("currentFolder", here);
  const QUrl program = QUrl::fromLocalFile(folder.filePath("star_rush.exe"));
  QQuickItem* entry = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    entry = qobject_cast<QQuickItem*>(QuickHarness::findIn(list, "fileDialogDelegate0"));
    return entry && entry->property("file").toUrl() == program;
  }));
  // The filter leaves the program alone in the folder.
  EXPECT_EQ(list->property("count").toInt(), 1);
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(entry));
  QQuickItem* open = button(overlay, "Open");
  ASSERT_NE(open, nullptr);
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(open));

  ASSERT_TRUE(QTest::qWaitFor([&] { return !model->picking(); }));
  EXPECT_TRUE(model->customChosen());
  EXPECT_EQ(model->gameName(), "Star Rush");
  QQuickItem* gameName = harness().find("gameNameField");
  ASSERT_NE(gameName, nullptr);
  EXPECT_EQ(gameName->property("text").toString(), "Star Rush");
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return loader->property("item").value<QObject*>() == nullptr; }));
  dialog->setProperty("store", QVariant());
}

// Closing the create-room dialog while its file dialog is open takes the
// file dialog with it: nothing is left over the window.
TEST_F(GamingPagesTest, ClosingCreateRoomClosesItsOpenFileDialog) {
  CreateRoomModel::setDefaultScanner([]() -> QCoro::Task<QList<InstalledGame>> { co_return {}; });
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Gaming
    Item { width: 1280; height: 800; CreateRoomDialog { anchors.centerIn: parent } }
  )");
  ASSERT_NE(root, nullptr);
  QQuickItem* chip = harness().find("chooseProgramChip");
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown(chip); }));
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(chip));
  QQuickItem* overlay = harness().window()->contentItem();
  QPointer<QQuickItem> list;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    list = qobject_cast<QQuickItem*>(QuickHarness::findIn(overlay, "fileDialogListView"));
    return shown(list);
  }));
  delete harness().find("createRoomDialog");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !shown(list); }));
}

}  // namespace
