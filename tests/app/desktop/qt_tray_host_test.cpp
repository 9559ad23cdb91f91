#include <gtest/gtest.h>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "core/desktop/tray_controller.h"
#include "desktop/qt_tray_host.h"
#include "qt_test_support.h"
#include "wait_for.h"

namespace {

QVariantMap entry(const QString& id, const QString& label, bool enabled = true,
                  bool checked = false, bool checkable = false) {
  return {{"id", id},           {"label", label},         {"enabled", enabled},
          {"checked", checked}, {"checkable", checkable}, {"separator", false}};
}
const QVariantMap kLine{
    {"id", ""}, {"label", ""}, {"enabled", false}, {"checked", false}, {"separator", true}};

// The host's menu, one line per entry: its key, label and states.
QStringList shownMenu(const KeyedListModel& items) {
  QStringList out;
  for (int i = 0; i < items.count(); ++i) {
    QString line = items.keyAt(i) + ' ' + items.value(i, "label").toString();
    for (const char* state : {"enabled", "checked", "checkable", "separator"})
      if (items.value(i, state).toBool()) line += QStringLiteral(" +") + state;
    out << line;
  }
  return out;
}

class TrayAppSide : public QObject {
 public:
  explicit TrayAppSide(HostChannel& channel) {
    channel.setCallHandler(this, [this](QString method, QVariant argument) {
      return record(std::move(method), std::move(argument));
    });
  }
  QStringList chosen;

 private:
  QCoro::Task<QVariant> record(QString method, QVariant argument) {
    if (method == u"menu") chosen << argument.toString();
    co_return QVariant();
  }
};

class QtTrayHostTest : public ::testing::Test {
 protected:
  QVariant call(const QString& method, QVariant argument = {}) {
    return mwtest::await(channel.invoke(method, std::move(argument)));
  }

  HostChannel channel{TrayController::kChannel};
  QQuickWindow window;
  QtTrayHost host{channel, window, nullptr, /*trayAvailable=*/true};
  TrayAppSide app{channel};
};

}  // namespace

TEST(QtTrayHostStart, TheTrayArgumentStartsHiddenOnlyWithATray) {
  EXPECT_TRUE(QtTrayHost::startsHidden({"marrowin", "--tray"}));
  EXPECT_FALSE(QtTrayHost::startsHidden({"--tray"}));  // the program's own name
  EXPECT_FALSE(QtTrayHost::startsHidden({"marrowin"}));
  HostChannel channel{TrayController::kChannel};
  {
    QQuickWindow window;
    QtTrayHost host(channel, window, nullptr, true);
    host.showWindowAtStart(true);
    EXPECT_FALSE(window.isVisible());
  }
  QQuickWindow window;
  QtTrayHost host(channel, window, nullptr, false);
  host.showWindowAtStart(true);
  EXPECT_TRUE(window.isVisible());
}

TEST(QtTrayHostStart, WithoutASystemTrayTheChannelHasNoHost) {
  // The offscreen platform has no notification area, and asking must not
  // need the tray module.
  EXPECT_FALSE(QtTrayHost::systemTrayAvailable());
  HostChannel channel{TrayController::kChannel};
  QQuickWindow window;
  QQmlEngine engine;
  QtTrayHost host(channel, window, &engine);
  EXPECT_FALSE(host.trayAvailable());
  EXPECT_EQ(host.presenter(), nullptr);
  EXPECT_FALSE(channel.served());
  EXPECT_THROW(mwtest::await(channel.invoke("show")), HostChannelError);
}

TEST_F(QtTrayHostTest, UpdateSetsTooltipIconMenuAndDirectionAndChoicesGoBack) {
  QSignalSpy inserted(host.items(), &KeyedListModel::rowsInserted);
  QSignalSpy edited(host.items(), &KeyedListModel::dataChanged);
  QSignalSpy reset(host.items(), &KeyedListModel::modelReset);
  const QVariantList menu{entry("open", "Open R&&D"), kLine, entry("quit", "Quit")};
  const QStringList shown{"open Open R&&D +enabled", "line1  +separator", "quit Quit +enabled"};
  QVariantMap update{
      {"tooltip", "Marrowin · R&D"}, {"connected", true}, {"rtl", true}, {"items", menu}};
  call("update", update);
  EXPECT_EQ(host.tooltip(), QStringLiteral("Marrowin · R&D"));
  EXPECT_TRUE(host.connected());
  EXPECT_TRUE(host.rtl());
  EXPECT_EQ(host.iconSource(), QUrl("image://marrowin-tray/connected"));
  EXPECT_EQ(shownMenu(*host.items()), shown);  // labels as sent
  call("update", update);                      // the same menu again: not rebuilt under the pointer
  EXPECT_EQ(inserted.size(), 1);
  EXPECT_EQ(edited.size(), 0);
  EXPECT_EQ(reset.size(), 0);
  // A changed entry changes in place: the menu keeps its other items.
  QVariantList checked = menu;
  checked[2] = entry("quit", "Quit", true, true, true);
  update["items"] = checked;
  call("update", update);
  EXPECT_EQ(inserted.size(), 1);
  EXPECT_EQ(edited.size(), 1);
  EXPECT_EQ(shownMenu(*host.items()).constLast(), "quit Quit +enabled +checked +checkable");
  update["items"] = menu;
  update["connected"] = false;
  call("update", update);
  EXPECT_EQ(host.iconSource(), QUrl("image://marrowin-tray/idle"));

  host.choose("open");
  EXPECT_TRUE(app.chosen.isEmpty());  // not while the menu is still emitting
  ASSERT_TRUE(mwtest::waitForEq([&] { return app.chosen; }, QStringList{QStringLiteral("open")}));

  EXPECT_THROW(call("update", QStringLiteral("not a map")), HostChannelError);
  EXPECT_THROW(call("setHideOnClose", 1), HostChannelError);
  EXPECT_THROW(call("blink"), HostChannelError);
  EXPECT_EQ(shownMenu(*host.items()), shown);
}

TEST_F(QtTrayHostTest, HideOnCloseHidesTheWindowInsteadOfClosingIt) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  call("setHideOnClose", true);
  window.close();
  EXPECT_FALSE(window.isVisible());
  call("show");
  EXPECT_TRUE(window.isVisible());
  window.showMinimized();
  call("show");
  EXPECT_FALSE(window.windowStates() & Qt::WindowMinimized);

  // Hidden, the window keeps its native window; a real close (which here
  // ends nothing: the test program does not quit on its last window)
  // destroys it.
  window.close();
  EXPECT_NE(window.handle(), nullptr);
  call("setHideOnClose", false);
  window.close();
  EXPECT_EQ(window.handle(), nullptr);
}

// Quit ends the app's loop even while a close only hides the window (the
// default "Keep running in the notification area").
TEST_F(QtTrayHostTest, QuitEndsTheAppWhileCloseOnlyHides) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  call("setHideOnClose", true);
  QTimer::singleShot(0, &window, [this] { call("quit"); });
  // A bound on the loop, should the quit be called off.
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  limit.start(std::chrono::seconds(10));
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_FALSE(window.isVisible());
}

// The icon's QML against the host: one platform menu entry per item, as
// sent, rebuilt when the items change; a triggered entry goes to the app.
// (Offscreen the module finds no native icon or menu and says so; the QML
// objects are there all the same.)
TEST(QtTrayHostIcon, TheMenuFollowsTheItems) {
  HostChannel channel{TrayController::kChannel};
  QQuickWindow window;
  QQmlEngine engine;
  QtTrayHost host(channel, window, &engine, /*trayAvailable=*/true);
  TrayAppSide app{channel};
  ASSERT_NE(host.presenter(), nullptr);
  EXPECT_EQ(host.presenter()->property("tooltip"), QVariant(QStringLiteral("Marrowin")));

  auto send = [&](const QVariantList& items) {
    mwtest::await(channel.invoke(
        "update", QVariantMap{{"tooltip", "Marrowin · Connected"}, {"items", items}}));
  };
  auto entries = [&] {
    auto* menu = host.presenter()->property("menu").value<QObject*>();
    QQmlListReference list(menu, "items");
    QList<QObject*> out;
    for (qsizetype i = 0; i < list.count(); ++i) out << list.at(i);
    return out;
  };
  send({entry("status", "Connected · R&&D", false), kLine,
        entry("unattended", "Stay connected", true, true, true), entry("quit", "Quit")});
  EXPECT_EQ(host.presenter()->property("tooltip"),
            QVariant(QStringLiteral("Marrowin · Connected")));
  QList<QObject*> shown = entries();
  ASSERT_EQ(shown.size(), 4);
  EXPECT_EQ(shown[0]->property("text"), QVariant(QStringLiteral("Connected · R&&D")));
  EXPECT_EQ(shown[0]->property("enabled"), QVariant(false));
  EXPECT_EQ(shown[1]->property("separator"), QVariant(true));
  EXPECT_EQ(shown[2]->property("checkable"), QVariant(true));
  EXPECT_EQ(shown[2]->property("checked"), QVariant(true));
  EXPECT_EQ(shown[3]->property("checkable"), QVariant(false));
  EXPECT_EQ(shown[3]->property("enabled"), QVariant(true));
  QMetaObject::invokeMethod(shown[3], "triggered");
  ASSERT_TRUE(mwtest::waitForEq([&] { return app.chosen; }, QStringList{QStringLiteral("quit")}));

  send({entry("open", "Open"), entry("unattended", "Stay connected", true, false, true)});
  shown = entries();
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0]->property("text"), QVariant(QStringLiteral("Open")));
  // A switch that is off is still a switch.
  EXPECT_EQ(shown[1]->property("checkable"), QVariant(true));
  EXPECT_EQ(shown[1]->property("checked"), QVariant(false));
}

TEST(QtTrayHostIcon, StateImagesDifferAndAreServedAtAnySize) {
  const QImage on = QtTrayHost::stateImage(true, 32);
  const QImage off = QtTrayHost::stateImage(false, 32);
  EXPECT_EQ(on.size(), QSize(32, 32));
  EXPECT_NE(on, off);
}
