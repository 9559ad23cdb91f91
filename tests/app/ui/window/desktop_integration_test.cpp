// The chrome and the tray through the Qt hosts, in a real (offscreen) window.
#include <gtest/gtest.h>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "app_controller_fixture.h"
#include "core/desktop/tray_controller.h"
#include "desktop/desktop_hosts.h"
#include "ui/fonts.h"
#include "ui/window/window_chrome.h"
#include "wait_for.h"

namespace {

// The page fills its parent, so its height shows how much room the frame leaves for content once
// the bar is drawn. The name appChrome must be in the context before this text is instantiated,
// because the binding on chrome reads it during creation.
const QByteArray kRoot = R"(
  import QtQuick
  import Marrowin.Ui
  import Marrowin.Window
  Item {
    WindowFrame {
      anchors.fill: parent
      chrome: appChrome
      Rectangle { objectName: "page"; anchors.fill: parent; color: "grey" }
    }
  })";

// Both channels are declared ahead of the view and the window host, so they are destroyed after
// them and the host never outlives the channel it serves.
class DesktopIntegrationTest : public mwtest::AppControllerTest {
 protected:
  void SetUp() override {
    mwtest::AppControllerTest::SetUp();
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(800, 500);
  }
  // As the root view does it: the chrome attaches as the root is created.
  void loadRoot() {
    chrome = new WindowChrome(windowChannel, &view);
    chrome->startAttach();
    view.rootContext()->setContextProperty(QStringLiteral("appChrome"), chrome);
    QQmlComponent component(view.engine());
    component.setData(kRoot, QUrl(QStringLiteral("qrc:/tests/root.qml")));
    auto* root = qobject_cast<QQuickItem*>(component.create(view.rootContext()));
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    // The root was built by hand with its own context, so it is handed over with an empty URL.
    // From here rootObject() finds it and the resize mode stretches it to 800 by 500.
    view.setContent(QUrl(), &component, root);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  }
  // Looks up by objectName and gives null when no such item exists, which the tests use to prove
  // that a bar or button is absent. Call it after loadRoot(), since the view has no root before
  // that.
  QQuickItem* item(const char* name) {
    return view.rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name));
  }

  HostChannel windowChannel{kWindowChannel};
  HostChannel trayChannel{kTrayChannel};
  QQuickView view;
  QtWindowHost windowHost{windowChannel, view};
  WindowChrome* chrome = nullptr;
};

}  // namespace

TEST_F(DesktopIntegrationTest, TheTitleBarDrivesTheRealWindowAndFollowsIt) {
  loadRoot();
  EXPECT_TRUE(chrome->attached());
  EXPECT_TRUE(view.flags() & Qt::FramelessWindowHint);
  ASSERT_NE(item("windowTitleBar"), nullptr);
  EXPECT_EQ(item("page")->height(), 500 - 36);

  // A caption button is 46 by 36, so (23, 18) is its centre. The root fills the view, so scene
  // coordinates are also window coordinates.
  QTest::mouseClick(&view, Qt::LeftButton, {},
                    item("captionMaximize")->mapToScene({23, 18}).toPoint());
  // The change travels in stages: first the window's own state, then the chrome's copy of it, then
  // the button in the scene. Each stage is awaited separately, so a failure shows where it
  // stopped.
  ASSERT_TRUE(mwtest::waitFor([&] { return view.windowStates() & Qt::WindowMaximized; }));
  ASSERT_TRUE(mwtest::waitFor([&] { return chrome->maximized(); }));
  ASSERT_TRUE(mwtest::waitFor([&] { return item("captionRestore") != nullptr; }));
  chrome->toggleMaximize();
  ASSERT_TRUE(mwtest::waitFor([&] { return !chrome->maximized(); }));
  EXPECT_FALSE(view.windowStates() & Qt::WindowMaximized);
}

TEST_F(DesktopIntegrationTest, WithoutAWindowHostTheWindowKeepsItsFrameAndNoBarIsDrawn) {
  // The handler has to go before loadRoot(), because that starts the attach which must find nobody
  // answering.
  windowChannel.serve(nullptr, {});
  loadRoot();
  EXPECT_FALSE(chrome->attached());
  EXPECT_FALSE(view.flags() & Qt::FramelessWindowHint);
  EXPECT_EQ(item("windowTitleBar"), nullptr);
  EXPECT_EQ(item("page")->height(), 500);
}

TEST_F(DesktopIntegrationTest, TheTrayMenuRunsItsCommandsThroughTheHost) {
  loadRoot();
  QtTrayHost trayHost(trayChannel, view, nullptr, /*trayAvailable=*/true);
  // Set before the tray starts, so that the first status it reports is a stopped service.
  daemon->running = false;
  int setups = 0;
  TrayController tray(
      *controller, [&] { ++setups; }, trayChannel, std::chrono::hours(1));
  tray.start();
  const KeyedListModel& items = *trayHost.items();
  ASSERT_TRUE(mwtest::waitForEq([&] { return items.count(); }, 6));
  EXPECT_EQ(trayHost.tooltip(), QStringLiteral("Marrowin · Background service is off"));
  EXPECT_TRUE(trayHost.hideOnClose());

  view.close();  // keep in tray: hidden, not closed
  EXPECT_FALSE(view.isVisible());
  EXPECT_EQ(items.value(2, "label"), QVariant(QStringLiteral("Set up this PC…")));
  // Commands are chosen by the row's key, not its index. This one must both bring the hidden
  // window back and run the setup callback once.
  trayHost.choose(items.keyAt(2));
  ASSERT_TRUE(mwtest::waitFor([&] { return view.isVisible(); }));
  EXPECT_EQ(setups, 1);

  controller->setLocaleCode(QStringLiteral("ar"));
  ASSERT_TRUE(mwtest::waitFor([&] { return trayHost.rtl(); }));
  EXPECT_EQ(items.value(4, "label"), QVariant(QStringLiteral("فتح Marrowin")));
  tray.dispose();
}
