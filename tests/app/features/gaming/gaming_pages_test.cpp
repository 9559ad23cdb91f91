#include <gtest/gtest.h>

#include <functional>

#include <QColor>
#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "fake_shell.h"
#include "features/gaming/create_room_dialog_model.h"
#include "focus_ring_probe.h"
#include "gaming_fixture.h"
#include "l10n/app_language.h"
#include "screen_test.h"
#include "ui/motion.h"
#include "ui/mw_palette.h"
#include "ui/mw_theme.h"
#include "wait_for.h"

using namespace gamingfx;
using namespace std::chrono_literals;

namespace {

class GamingPagesTest : public ScreenTest {
 protected:
  void TearDown() override {
    CreateRoomDialogModel::setDefaultScanner({});
    ScreenTest::TearDown();
  }

  // The create-room dialog on its own, bound to the world's store.
  void openCreateRoom(const World& w, QQuickItem*& dialog, CreateRoomDialogModel*& model) {
    ASSERT_NE(load(R"(
      import QtQuick
      import Marrowin.Features.Gaming
      Item { width: 1280; height: 800; CreateRoomDialog { anchors.centerIn: parent } }
    )"),
              nullptr);
    dialog = harness().find("createRoomDialog");
    ASSERT_NE(dialog, nullptr);
    dialog->setProperty("store", QVariant::fromValue(w.store.get()));
    model = dialog->property("model").value<CreateRoomDialogModel*>();
    ASSERT_NE(model, nullptr);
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

// The first shown chip under `item` labelled `label`.
QQuickItem* chip(QQuickItem* item, const QString& label) {
  for (QQuickItem* child : item->childItems()) {
    if (child->isVisible() && child->property("label").toString() == label) return child;
    if (QQuickItem* found = chip(child, label)) return found;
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
  ASSERT_TRUE(mwtest::waitFor([&] { return shown(harness().find("activeRoomCard")); }));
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

// The glow pulses only while animations are allowed, and is steady at half
// strength otherwise, also when the request comes while it pulses.
TEST_F(GamingPagesTest, RoomGlowPulsesOnlyWhileAnimationsAreAllowed) {
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Gaming
    RoomGlow { width: 300; Item { width: 300; height: 60 } }
  )");
  ASSERT_NE(root, nullptr);
  EXPECT_DOUBLE_EQ(root->property("t").toDouble(), 0.5);
  Motion::instance()->setAnimationsAllowed(true);
  ASSERT_TRUE(mwtest::waitFor([&] { return root->property("t").toDouble() < 0.25; }));
  ASSERT_TRUE(mwtest::waitFor([&] { return root->property("t").toDouble() > 0.75; }));
  Motion::instance()->setAnimationsAllowed(false);
  EXPECT_DOUBLE_EQ(root->property("t").toDouble(), 0.5);
  mwtest::drainQueued();
  EXPECT_DOUBLE_EQ(root->property("t").toDouble(), 0.5);
}

TEST_F(GamingPagesTest, RoomPageOffersJoinToAFriendOfTheRoomAndLeaveToAMember) {
  json theirs = roomJson();
  theirs["owner"] = user("u2", "mira");
  theirs["members"] = json::array({member("u2", "mira", "ready", true)});
  World w = world({.mine = json::array({roomJson()}), .friendRooms = json::array({theirs})});
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Gaming
    MobileRoomScreen { width: 430; height: 900; roomId: "" }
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

// The phone tab: my room as a tile that opens its page, a friend's room whose
// Join opens that room once joined, and the no-room box without a room.
TEST_F(GamingPagesTest, PhoneTabOpensMyRoomAndJoinsAFriendsRoom) {
  HubShell shell;
  json theirs = roomJson();
  theirs["id"] = "r9";
  theirs["owner"] = user("u2", "mira");
  theirs["members"] = json::array({member("u2", "mira", "ready", true)});
  World w = world({.friends = json::array({friendJson("u2", "mira", true)}),
                   .mine = json::array({roomJson()}),
                   .friendRooms = json::array({theirs}),
                   .games = {profile("mc", "Minecraft", true)}});
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Gaming
    MobileGamingTab { width: 430; height: 900 }
  )",
                          {430, 900});
  ASSERT_NE(root, nullptr);
  root->setProperty("store", QVariant::fromValue(w.store.get()));
  QQuickItem* tile = harness().find("roomTile_r1");
  QQuickItem* join = harness().find("roomJoin_r9");
  ASSERT_TRUE(tile && join);
  ASSERT_TRUE(mwtest::waitFor([&] { return shown(tile) && tile->height() > 0; }));
  EXPECT_FALSE(shown(harness().find("noRoomBox")));

  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(tile));
  ASSERT_TRUE(mwtest::waitFor([&] { return shell.calls.contains("openRoom r1"); }));
  EXPECT_EQ(w.repo->count("joinRoom"), 0);

  w.repo->hold = true;
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(join));
  ASSERT_TRUE(mwtest::waitForEq([&] { return w.repo->count("joinRoom"); }, 1));
  mwtest::drainQueued();
  EXPECT_FALSE(shell.calls.contains("openRoom r9"));  // not before the join is answered
  w.repo->hold = false;
  w.repo->release();
  ASSERT_TRUE(mwtest::waitFor([&] { return shell.calls.contains("openRoom r9"); }));

  World none = world({});
  root->setProperty("store", QVariant::fromValue(none.store.get()));
  ASSERT_TRUE(mwtest::waitFor([&] { return shown(harness().find("noRoomBox")); }));
  EXPECT_EQ(harness().find("roomTile_r1"), nullptr);
  root->setProperty("store", QVariant());
}

// The live room's buttons take the whole width of their column; in Arabic
// the page mirrors with nothing drawn over anything else.
TEST_F(GamingPagesTest, DesktopLiveRoomButtonsFillTheirColumnInBothDirections) {
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "ar" : "en");
    AppLanguage::instance()->setChosenCode(arabic ? QStringLiteral("ar") : QStringLiteral("en"));
    World w = world({.friends = json::array({friendJson("u2", "mira", true)}),
                     .mine = json::array({roomJson()}),
                     .games = {profile("cs2", "CS2", true), profile("mc", "Minecraft", false)},
                     .thisDevice = QStringLiteral("laptop")});
    QQuickItem* root = load(R"(
      import QtQuick
      import Marrowin.Ui
      import Marrowin.Features.Gaming
      Item {
        property alias store: page.store
        width: 1280; height: 800
        LayoutMirroring.enabled: MwTheme.rtl
        LayoutMirroring.childrenInherit: true
        DesktopGamingScreen { id: page; anchors.fill: parent }
      }
    )");
    ASSERT_NE(root, nullptr);
    root->setProperty("store", QVariant::fromValue(w.store.get()));
    ASSERT_TRUE(mwtest::waitFor([&] { return shown(harness().find("hostFromHere")); }));
    ASSERT_TRUE(mwtest::waitFor([&] { return harness().laidOut(); }));
    // The column is as wide as its longest label needs, 132 at least, and
    // every button fills it.
    const double column = harness().find("inviteToRoom")->width();
    EXPECT_GE(column, 132);
    for (const char* name : {"inviteToRoom", "hostFromHere", "closeOrLeave"}) {
      SCOPED_TRACE(name);
      QQuickItem* button = harness().find(name);
      ASSERT_NE(button, nullptr);
      auto* box = qobject_cast<QQuickItem*>(QuickHarness::findIn(button, "buttonBox"));
      auto* label = qobject_cast<QQuickItem*>(QuickHarness::findIn(button, "buttonLabel"));
      ASSERT_NE(box, nullptr);
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(button->width(), column);
      EXPECT_EQ(box->width(), button->width());
      EXPECT_FALSE(label->property("truncated").toBool())
          << label->property("text").toString().toStdString();
    }
    EXPECT_TRUE(layoutIsClean());
    root->setProperty("store", QVariant());
  }
}

// The readiness line of an open port ("25565/tcp open") starts beside its
// dot, on the dot's side of the card in either direction.
TEST_F(GamingPagesTest, AnOpenPortLineStandsBesideItsDot) {
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "ar" : "en");
    AppLanguage::instance()->setChosenCode(arabic ? QStringLiteral("ar") : QStringLiteral("en"));
    json minecraft = roomJson();
    minecraft["game"]["ports"] = {{{"proto", "tcp"}, {"from", 25565}, {"to", 25565}}};
    World w = world({.mine = json::array({minecraft})});
    QQuickItem* root = load(R"(
      import QtQuick
      import Marrowin.Ui
      import Marrowin.Features.Gaming
      Item {
        property alias store: page.store
        width: 1280; height: 1400
        LayoutMirroring.enabled: MwTheme.rtl
        LayoutMirroring.childrenInherit: true
        DesktopGamingScreen { id: page; anchors.fill: parent }
      }
    )",
                            {1280, 1400});
    ASSERT_NE(root, nullptr);
    root->setProperty("store", QVariant::fromValue(w.store.get()));
    // Every readiness line has one; only the port's shows.
    QQuickItem* line = nullptr;
    std::function<void(QQuickItem*)> findLine = [&](QQuickItem* at) {
      if (at->objectName() == "portLine" && at->isVisible()) line = at;
      for (QQuickItem* child : at->childItems()) findLine(child);
    };
    ASSERT_TRUE(mwtest::waitFor([&] {
      findLine(root);
      return line != nullptr && harness().laidOut();
    }));
    // The line's words, as painted, and the card's text column.
    QRectF words;
    for (QQuickItem* part : line->childItems())
      if (part->isVisible() && part->width() > 0)
        words |= part->mapRectToScene(QRectF(0, 0, part->width(), part->height()));
    QQuickItem* column = line->parentItem();
    const QRectF room = column->mapRectToScene(QRectF(0, 0, column->width(), column->height()));
    ASSERT_GT(words.width(), 0);
    if (arabic)
      EXPECT_NEAR(words.right(), room.right(), 1);
    else
      EXPECT_NEAR(words.left(), room.left(), 1);
    EXPECT_LT(words.width(), room.width() / 2);
    root->setProperty("store", QVariant());
  }
}

// Pulled down, or while the store refreshes, the phone's gaming tab and room
// page show the violet indicator above their content.
TEST_F(GamingPagesTest, PhonePagesShowTheVioletRefreshIndicator) {
  const char* pages[] = {"MobileGamingTab { width: 430; height: 800 }",
                         "MobileRoomScreen { width: 430; height: 800; roomId: \"r1\" }"};
  for (const char* page : pages) {
    SCOPED_TRACE(page);
    World w = world({.mine = json::array({roomJson()})});
    QQuickItem* root =
        load(QByteArray("import QtQuick\nimport Marrowin.Features.Gaming\n") + page, {430, 800});
    ASSERT_NE(root, nullptr);
    root->setProperty("store", QVariant::fromValue(w.store.get()));
    mwtest::processPending();
    QQuickItem* indicator = harness().find("refreshIndicator");
    ASSERT_NE(indicator, nullptr);
    EXPECT_FALSE(indicator->isVisible());
    EXPECT_EQ(indicator->property("color").value<QColor>(), MwPalette::dark().violet);

    w.repo->hold = true;
    auto refresh = w.store->refresh();
    EXPECT_TRUE(mwtest::waitFor([&] { return indicator->isVisible(); }));
    w.repo->hold = false;
    w.repo->release();
    mwtest::await(std::move(refresh));
    EXPECT_TRUE(mwtest::waitFor([&] { return !indicator->isVisible(); }));
    root->setProperty("store", QVariant());
  }
}

// The phone room page of room "r1", mirrored in Arabic as the shell mirrors it.
constexpr char kPhoneRoomPage[] = R"(
  import QtQuick
  import Marrowin.Ui
  import Marrowin.Features.Gaming
  Item {
    property alias store: page.store
    width: 430; height: 900
    LayoutMirroring.enabled: MwTheme.rtl
    LayoutMirroring.childrenInherit: true
    MobileRoomScreen { id: page; anchors.fill: parent; roomId: "r1" }
  }
)";

// In Arabic the room page draws the server address beside its label and
// keeps "Players · n" and "ping to you" apart.
TEST_F(GamingPagesTest, RoomPageInArabicShowsTheServerAndThePlayersLine) {
  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  World w = world({.mine = json::array({roomJson()})});
  QQuickItem* root = load(kPhoneRoomPage, {430, 900});
  ASSERT_NE(root, nullptr);
  root->setProperty("store", QVariant::fromValue(w.store.get()));
  ASSERT_TRUE(mwtest::waitFor([&] { return shown(harness().find("copyServer")); }));
  EXPECT_TRUE(layoutIsClean());
  QQuickItem* address = harness().find("serverAddress");
  ASSERT_NE(address, nullptr);
  EXPECT_GT(address->width(), address->implicitWidth());
  EXPECT_FALSE(address->property("truncated").toBool());
  root->setProperty("store", QVariant());
}

// The header's live chip ends where the page's body does, in either
// direction.
TEST_F(GamingPagesTest, RoomPagesLiveChipEndsAtTheBodysEdge) {
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "ar" : "en");
    AppLanguage::instance()->setChosenCode(arabic ? QStringLiteral("ar") : QStringLiteral("en"));
    World w = world({.mine = json::array({roomJson()})});
    QQuickItem* root = load(kPhoneRoomPage, {430, 900});
    ASSERT_NE(root, nullptr);
    root->setProperty("store", QVariant::fromValue(w.store.get()));
    ASSERT_TRUE(mwtest::waitFor([&] { return shown(harness().find("liveChip")); }));
    ASSERT_TRUE(mwtest::waitFor([&] { return harness().laidOut(); }));
    const auto box = [&](const char* name) {
      const QQuickItem* item = harness().find(name);
      return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };
    if (arabic) {
      EXPECT_NEAR(box("liveChip").left(), box("roomBody").left(), 0.5);
    } else {
      EXPECT_NEAR(box("liveChip").right(), box("roomBody").right(), 0.5);
    }
    root->setProperty("store", QVariant());
  }
}

// Choosing a program opens the Qt Quick file dialog (offscreen has no
// platform one) on programs only; opening the file chosen in it makes the
// program the room's game, and the dialog is gone again.
TEST_F(GamingPagesTest, CreateRoomPicksAProgramInTheQtQuickFileDialog) {
  CreateRoomDialogModel::setDefaultScanner(
      []() -> QCoro::Task<QList<InstalledGame>> { co_return {}; });
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  for (const char* name : {"star_rush.exe", "notes.txt"}) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  World w = world({});
  QQuickItem* dialog = nullptr;
  CreateRoomDialogModel* model = nullptr;
  ASSERT_NO_FATAL_FAILURE(openCreateRoom(w, dialog, model));
  QQuickItem* loader = harness().find("programDialogLoader");
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->property("item").value<QObject*>(), nullptr);  // made only when asked for

  QQuickItem* chip = harness().find("chooseProgramChip");
  ASSERT_TRUE(mwtest::waitFor([&] { return shown(chip); }));
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(chip));
  ASSERT_TRUE(model->picking());
  auto* files = harness().find<QObject>("programFileDialog");
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->property("nameFilters").toStringList(), QStringList{"Programs (*.exe)"});

  QQuickItem* overlay = harness().window()->contentItem();
  QQuickItem* list = nullptr;
  ASSERT_TRUE(mwtest::waitFor([&] {
    list = qobject_cast<QQuickItem*>(QuickHarness::findIn(overlay, "fileDialogListView"));
    return shown(list);
  }));
  // Once it shows, as a user would, go to the folder of the program.
  const QUrl here = QUrl::fromLocalFile(folder.path());
  files->setProperty("currentFolder", here);
  const QUrl program = QUrl::fromLocalFile(folder.filePath("star_rush.exe"));
  QQuickItem* entry = nullptr;
  ASSERT_TRUE(mwtest::waitFor([&] {
    entry = qobject_cast<QQuickItem*>(QuickHarness::findIn(list, "fileDialogDelegate0"));
    return entry && entry->property("file").toUrl() == program;
  }));
  // The filter leaves the program alone in the folder.
  EXPECT_EQ(list->property("count").toInt(), 1);
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(entry));
  QQuickItem* open = button(overlay, "Open");
  ASSERT_NE(open, nullptr);
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(open));

  ASSERT_TRUE(mwtest::waitFor([&] { return !model->picking(); }));
  EXPECT_TRUE(model->customChosen());
  EXPECT_EQ(model->gameName(), "Star Rush");
  QQuickItem* gameName = harness().find("gameNameField");
  ASSERT_NE(gameName, nullptr);
  EXPECT_EQ(gameName->property("text").toString(), "Star Rush");
  ASSERT_TRUE(
      mwtest::waitFor([&] { return loader->property("item").value<QObject*>() == nullptr; }));
  dialog->setProperty("store", QVariant());
}

// Enter on "Choose a program…" opens the file dialog, which stands outside
// the create-room dialog; Escape there closes it, and the keyboard is back
// on "Choose a program…", where Tab goes on round the dialog's controls and
// never onto its static texts.
TEST_F(GamingPagesTest, TheFileDialogGivesTheFocusBackToChooseAProgram) {
  CreateRoomDialogModel::setDefaultScanner(
      []() -> QCoro::Task<QList<InstalledGame>> { co_return {}; });
  World w = world({.games = {profile("mc", "Minecraft", true)}});
  QQuickItem* dialog = nullptr;
  CreateRoomDialogModel* model = nullptr;
  ASSERT_NO_FATAL_FAILURE(openCreateRoom(w, dialog, model));
  QQuickItem* chip = harness().find("chooseProgramChip");
  ASSERT_TRUE(mwtest::waitFor([&] { return shown(chip) && harness().laidOut(); }));
  QQuickWindow* window = harness().window();
  for (int i = 0; i < 12 && window->activeFocusItem() != chip; ++i)
    QTest::keyClick(window, Qt::Key_Tab);
  ASSERT_EQ(window->activeFocusItem(), chip);

  QTest::keyClick(window, Qt::Key_Return);
  ASSERT_TRUE(model->picking());
  QQuickItem* overlay = window->contentItem();
  QPointer<QQuickItem> list;
  ASSERT_TRUE(mwtest::waitFor([&] {
    list = qobject_cast<QQuickItem*>(QuickHarness::findIn(overlay, "fileDialogListView"));
    return shown(list) && window->activeFocusItem() != chip;
  }));
  // In the theme's colours: a highlighted row's text reads in the text
  // colour on its faint tint, the folder path on a field's fill.
  const MwPalette& pal = MwTheme::instance()->pal();
  auto* palette = window->property("palette").value<QObject*>();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->property("highlightedText").value<QColor>(), pal.text);
  EXPECT_EQ(palette->property("window").value<QColor>(), pal.surface);
  QQuickItem* path = nullptr;
  std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
    if (at->inherits("QQuickFolderBreadcrumbBar")) path = at;
    for (QQuickItem* child : at->childItems()) walk(child);
  };
  walk(overlay);
  ASSERT_NE(path, nullptr);
  auto* pathBox = path->property("background").value<QQuickItem*>();
  ASSERT_NE(pathBox, nullptr);
  EXPECT_EQ(pathBox->property("color").value<QColor>(), pal.surfaceInset);
  QTest::keyClick(window, Qt::Key_Escape);
  ASSERT_TRUE(mwtest::waitFor([&] { return !model->picking(); }));
  EXPECT_TRUE(mwtest::waitFor([&] { return window->activeFocusItem() == chip; }));
  EXPECT_TRUE(shownFocusRing(window).ring.intersects(sceneRectOf(chip)));

  for (int i = 0; i < 12; ++i) {
    QTest::keyClick(window, Qt::Key_Tab);
    QQuickItem* focused = window->activeFocusItem();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(dialog->isAncestorOf(focused)) << qPrintable(focused->objectName());
    EXPECT_FALSE(focused->inherits("QQuickText"))
        << qPrintable(focused->property("text").toString());
  }
  dialog->setProperty("store", QVariant());
}

// Each chip answers for its own row: an installed game by its place in the
// list, a profile and a friend by their ids.
TEST_F(GamingPagesTest, CreateRoomChipsChooseTheirOwnRow) {
  CreateRoomDialogModel::setDefaultScanner([]() -> QCoro::Task<QList<InstalledGame>> {
    co_return QList<InstalledGame>{
        InstalledGame("Counter-Strike 2", "steam", QStringLiteral("cs2")),
        InstalledGame("Star Rush", "epic", std::nullopt, QStringLiteral("C:/Games/rush.exe"))};
  });
  World w = world(
      {.friends = json::array({friendJson("u2", "mira", true), friendJson("u3", "tarek", true)}),
       .games = {profile("cs2", "CS2", false), profile("mc", "Minecraft", true)}});
  QQuickItem* dialog = nullptr;
  CreateRoomDialogModel* model = nullptr;
  ASSERT_NO_FATAL_FAILURE(openCreateRoom(w, dialog, model));
  ASSERT_TRUE(mwtest::waitFor([&] { return !model->scanning() && harness().laidOut(); }));

  auto tap = [&](const char* label) {
    QQuickItem* item = chip(dialog, QString::fromUtf8(label));
    ASSERT_NE(item, nullptr) << label;
    QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(item));
  };
  tap("Star Rush · Epic");
  EXPECT_TRUE(model->customChosen());
  EXPECT_EQ(model->gameName(), "Star Rush");
  tap("Minecraft");
  EXPECT_FALSE(model->customChosen());
  EXPECT_EQ(model->roomNameHint(), "Minecraft");
  ASSERT_TRUE(mwtest::waitFor([&] { return harness().laidOut(); }));
  // A ticked chip's bold label takes no more room: its row stays as it was.
  QQuickItem* mira = chip(dialog, QStringLiteral("mira"));
  QQuickItem* tarek = chip(dialog, QStringLiteral("tarek"));
  ASSERT_TRUE(mira && tarek);
  const QRectF miraBefore = mira->mapRectToScene(QRectF(0, 0, mira->width(), mira->height()));
  const double tarekWidth = tarek->width();
  tap("mira");
  tap("tarek");
  ASSERT_TRUE(mwtest::waitFor([&] { return harness().laidOut(); }));
  EXPECT_EQ(mira->mapRectToScene(QRectF(0, 0, mira->width(), mira->height())), miraBefore);
  EXPECT_EQ(tarek->width(), tarekWidth);
  const auto box = [](QQuickItem* c) {
    auto* pill = c->childItems().isEmpty() ? c : c->childItems().constFirst();
    return pill->mapRectToScene(QRectF(0, 0, pill->width(), pill->height()));
  };
  EXPECT_FALSE(box(mira).intersects(box(tarek))) << "the chips overlap";
  tap("mira");
  EXPECT_TRUE(model->friends()->value(model->friends()->indexOf("u3"), "selected").toBool());
  EXPECT_FALSE(model->friends()->value(model->friends()->indexOf("u2"), "selected").toBool());
  dialog->setProperty("store", QVariant());
}

// Every stop of the create-room dialog shows the focus ring whole and round
// the control Tab reached: the game chips, "Choose a program…", the LAN
// emulation switch and the friend chips (a field shows its outline). Space
// then ticks the friend whose chip shows it.
TEST_F(GamingPagesTest, EveryCreateRoomStopShowsItsRing) {
  CreateRoomDialogModel::setDefaultScanner([]() -> QCoro::Task<QList<InstalledGame>> {
    co_return QList<InstalledGame>{
        InstalledGame("Counter-Strike 2", "steam", QStringLiteral("cs2"))};
  });
  World w = world(
      {.friends = json::array({friendJson("u2", "mira", true), friendJson("u3", "tarek", true)}),
       .games = {profile("cs2", "CS2", false), profile("mc", "Minecraft", true)}});
  QQuickItem* dialog = nullptr;
  CreateRoomDialogModel* model = nullptr;
  ASSERT_NO_FATAL_FAILURE(openCreateRoom(w, dialog, model));
  ASSERT_TRUE(mwtest::waitFor([&] { return !model->scanning() && harness().laidOut(); }));
  QQuickWindow* window = harness().window();

  QStringList reached;
  for (int i = 0; i < 10; ++i) {
    QTest::keyClick(window, Qt::Key_Tab);
    ASSERT_TRUE(mwtest::waitFor([&] { return harness().laidOut(); }));
    QQuickItem* focused = window->activeFocusItem();
    ASSERT_NE(focused, nullptr);
    if (focused->inherits("QQuickTextInput")) continue;
    const QString label = focused->property("semanticsLabel").toString();
    reached << label;
    const ShownFocusRing ring = shownFocusRing(window);
    EXPECT_TRUE(ring.whole()) << qPrintable(label);
    EXPECT_TRUE(ring.ring.intersects(sceneRectOf(focused))) << qPrintable(label);
  }
  for (const char* label :
       {"Counter-Strike 2 · Steam", "Choose a program…", "LAN emulation", "tarek"})
    EXPECT_TRUE(reached.contains(QString::fromUtf8(label)))
        << label << " in " << qPrintable(reached.join(", "));

  QQuickItem* tarek = chip(dialog, QStringLiteral("tarek"));
  ASSERT_NE(tarek, nullptr);
  for (int i = 0; i < 12 && window->activeFocusItem() != tarek; ++i)
    QTest::keyClick(window, Qt::Key_Tab);
  ASSERT_EQ(window->activeFocusItem(), tarek);
  EXPECT_TRUE(shownFocusRing(window).ring.intersects(sceneRectOf(tarek)));
  QTest::keyClick(window, Qt::Key_Space);
  EXPECT_TRUE(model->friends()->value(model->friends()->indexOf("u3"), "selected").toBool());
  dialog->setProperty("store", QVariant());
}

// Closing the create-room dialog while its file dialog is open takes the
// file dialog with it: nothing is left over the window.
TEST_F(GamingPagesTest, ClosingCreateRoomClosesItsOpenFileDialog) {
  CreateRoomDialogModel::setDefaultScanner(
      []() -> QCoro::Task<QList<InstalledGame>> { co_return {}; });
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Gaming
    Item { width: 1280; height: 800; CreateRoomDialog { anchors.centerIn: parent } }
  )");
  ASSERT_NE(root, nullptr);
  QQuickItem* chip = harness().find("chooseProgramChip");
  ASSERT_TRUE(mwtest::waitFor([&] { return shown(chip); }));
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(chip));
  QQuickItem* overlay = harness().window()->contentItem();
  QPointer<QQuickItem> list;
  ASSERT_TRUE(mwtest::waitFor([&] {
    list = qobject_cast<QQuickItem*>(QuickHarness::findIn(overlay, "fileDialogListView"));
    return shown(list);
  }));
  delete harness().find("createRoomDialog");
  EXPECT_TRUE(mwtest::waitFor([&] { return !shown(list); }));
}

}  // namespace
