/*
 * Checks the Qt side of the tray: how a menu is filled from maps, when the window starts hidden,
 * and what calls on the channel do to the icon, the menu and the window. Calls go in through the
 * channel and are awaited to their answer; a chosen entry comes back the other way as a "menu"
 * call, which a small recorder keeps. The fixture wires channel, window, host and recorder
 * together, while the plain tests build their own host to vary whether a tray exists.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QQuickWindow>
#include <QTest>

#include "core/desktop/qt_tray_host.h"
#include "core/desktop/tray_controller.h"
#include "qt_test_support.h"

namespace {

// Sends no "checkable" key, so "checked" is what the menu has to go by: an entry sent with true is
// expected to be checkable and ticked, one sent with false not checkable at all.
QVariantMap entry(const QString& id, const QString& label, bool enabled = true,
                  bool checked = false) {
  return {{"id", id},
          {"label", label},
          {"enabled", enabled},
          {"checked", checked},
          {"separator", false}};
}
const QVariantMap kLine{
    {"id", ""}, {"label", ""}, {"enabled", false}, {"checked", false}, {"separator", true}};

class TrayAppSide : public QObject {
 public:
  explicit TrayAppSide(HostChannel& channel) {
    channel.setCallHandler(this, [this](QString method, QVariant argument) {
      return record(std::move(method), std::move(argument));
    });
  }
  QStringList chosen;

 private:
  // Takes its arguments by value so that they live in the coroutine's own frame and not in the
  // caller's.
  QCoro::Task<QVariant> record(QString method, QVariant argument) {
    if (method == u"menu") chosen << argument.toString();
    co_return QVariant();
  }
};

class QtTrayHostTest : public ::testing::Test {
 protected:
  // Waits for the host's answer; an error from the host comes out here as a HostChannelError,
  // which the EXPECT_THROW checks rely on.
  QVariant call(const QString& method, QVariant argument = {}) {
    return mwtest::await(channel.invoke(method, std::move(argument)));
  }

  // Built in this order and destroyed in reverse, so the recorder and the host go before the
  // window and the channel they were given.
  HostChannel channel{TrayController::kChannel};
  QQuickWindow window;
  QtTrayHost host{channel, window, /*trayAvailable=*/true};
  TrayAppSide app{channel};
};

}  // namespace

TEST(QtTrayHostMenu, BuildsEntriesAsSent) {
  QMenu menu;
  QStringList chosen;
  QtTrayHost::fillMenu(menu,
                       {entry("status", "Connected · R&&D", false), kLine,
                        entry("unattended", "Stay connected", true, true),
                        entry("connect", "Connect", true, false), entry("quit", "Quit")},
                       [&](const QString& id) { chosen << id; });
  const QList<QAction*> actions = menu.actions();
  ASSERT_EQ(actions.size(), 5);
  EXPECT_FALSE(actions[0]->isEnabled());
  // text() keeps the doubled ampersand, which Qt reads as a literal one and not as the mark of a
  // shortcut key.
  EXPECT_EQ(actions[0]->text(), QStringLiteral("Connected · R&&D"));
  EXPECT_EQ(actions[0]->iconText(), QStringLiteral("Connected · R&D"));  // shown with one "&"
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_TRUE(actions[2]->isCheckable());
  EXPECT_TRUE(actions[2]->isChecked());
  EXPECT_FALSE(actions[3]->isCheckable());
  actions[4]->trigger();
  // Gives a choice that is delivered through the event loop the chance to arrive before the check.
  QCoreApplication::processEvents();
  EXPECT_EQ(chosen, QStringList{QStringLiteral("quit")});
}

TEST(QtTrayHostStart, TheTrayArgumentStartsHiddenOnlyWithATray) {
  EXPECT_TRUE(QtTrayHost::startsHidden({"marrowin", "--tray"}));
  EXPECT_FALSE(QtTrayHost::startsHidden({"--tray"}));  // the program's own name
  EXPECT_FALSE(QtTrayHost::startsHidden({"marrowin"}));
  HostChannel channel{TrayController::kChannel};
  {
    // The inner scope ends this host before a second one is built on the same channel.
    QQuickWindow window;
    QtTrayHost host(channel, window, true);
    host.showWindowAtStart(true);
    EXPECT_FALSE(window.isVisible());
  }
  QQuickWindow window;
  // Without a tray there is no icon to bring a hidden window back, so the same request must leave
  // the window visible.
  QtTrayHost host(channel, window, false);
  host.showWindowAtStart(true);
  EXPECT_TRUE(window.isVisible());
}

TEST(QtTrayHostStart, WithoutASystemTrayTheChannelHasNoHost) {
  HostChannel channel{TrayController::kChannel};
  QQuickWindow window;
  QtTrayHost host(channel, window, false);
  EXPECT_FALSE(channel.served());
  EXPECT_THROW(mwtest::await(channel.invoke("show")), HostChannelError);
}

TEST_F(QtTrayHostTest, UpdateSetsTooltipMenuAndDirectionAndChoicesGoBack) {
  const QVariantMap update{
      {"tooltip", "Marrowin · R&D"},
      {"connected", true},
      {"rtl", true},
      {"items", QVariantList{entry("open", "Open"), kLine, entry("quit", "Quit")}}};
  call("update", update);
  EXPECT_EQ(host.icon().toolTip(), QStringLiteral("Marrowin · R&D"));
  EXPECT_EQ(host.menu().layoutDirection(), Qt::RightToLeft);
  ASSERT_EQ(host.menu().actions().size(), 3);
  QAction* open = host.menu().actions().first();
  call("update", update);  // the same menu again: the same entries
  // Comparing the pointers shows that the entries were not rebuilt, and it is also what keeps
  // `open` usable for the trigger below.
  EXPECT_EQ(host.menu().actions().first(), open);
  open->trigger();
  QTRY_COMPARE(app.chosen, QStringList{QStringLiteral("open")});

  EXPECT_THROW(call("update", QStringLiteral("not a map")), HostChannelError);
  EXPECT_THROW(call("setHideOnClose", 1), HostChannelError);
  EXPECT_THROW(call("blink"), HostChannelError);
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
  // The window is hidden after either kind of close, so visibility can't tell them apart; the
  // native handle can, as it outlives hiding but not a real close.
  EXPECT_NE(window.handle(), nullptr);
  call("setHideOnClose", false);
  window.close();
  EXPECT_EQ(window.handle(), nullptr);
}
