#include <gtest/gtest.h>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include "desktop/desktop_qml_types.h"
#include "desktop/qt_window_host.h"
#include "qt_test_support.h"
#include "wait_for.h"

namespace {

// The app's side of the channel, recording the host's reports.
class AppSide : public QObject {
 public:
  explicit AppSide(HostChannel& channel) {
    channel.setCallHandler(this, [this](QString method, QVariant argument) {
      return record(std::move(method), std::move(argument));
    });
  }
  QList<QVariantMap> states;

 private:
  QCoro::Task<QVariant> record(QString method, QVariant argument) {
    if (method == u"state") states << argument.toMap();
    co_return QVariant();
  }
};

class QtWindowHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(640, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  QVariant call(const QString& method, QVariant argument = {}) {
    return mwtest::await(channel.invoke(method, std::move(argument)));
  }

  HostChannel channel{QStringLiteral("marrowin/window")};
  QQuickWindow window;
  QtWindowHost host{channel, window};
  AppSide app{channel};
};

}  // namespace

TEST_F(QtWindowHostTest, AttachMakesTheWindowFramelessAndAnswersItsState) {
  EXPECT_FALSE(window.flags() & Qt::FramelessWindowHint);
  const QVariantMap answer = call(QStringLiteral("attach")).toMap();
  EXPECT_TRUE(window.flags() & Qt::FramelessWindowHint);
  EXPECT_EQ(answer.value("maximized"), QVariant(false));
  EXPECT_EQ(answer.value("active").typeId(), QMetaType::Bool);
  EXPECT_TRUE(host.attached());
}

TEST_F(QtWindowHostTest, ReportsMaximisedAndRestoredOnceAttached) {
  window.showMaximized();
  QCoreApplication::processEvents();
  EXPECT_TRUE(app.states.isEmpty());  // not attached yet
  window.showNormal();
  QCoreApplication::processEvents();

  call(QStringLiteral("attach"));
  window.showMaximized();
  ASSERT_TRUE(mwtest::waitFor([&] { return !app.states.isEmpty(); }));
  EXPECT_EQ(app.states.last().value("maximized"), QVariant(true));

  call(QStringLiteral("toggleMaximize"));
  ASSERT_TRUE(
      mwtest::waitForEq([&] { return app.states.last().value("maximized"); }, QVariant(false)));
  EXPECT_FALSE(window.windowStates() & Qt::WindowMaximized);
  call(QStringLiteral("toggleMaximize"));
  EXPECT_TRUE(window.windowStates() & Qt::WindowMaximized);
}

TEST_F(QtWindowHostTest, CaptionCallsActOnTheWindow) {
  call(QStringLiteral("attach"));
  call(QStringLiteral("minimize"));
  EXPECT_TRUE(window.windowStates() & Qt::WindowMinimized);
  window.showNormal();
  // Without a pressed button there is nothing to follow; neither call fails.
  call(QStringLiteral("startDrag"));
  call(QStringLiteral("startResize"), QStringLiteral("topRight"));
  call(QStringLiteral("close"));
  EXPECT_FALSE(window.isVisible());
}

TEST_F(QtWindowHostTest, BadCallsAreClearErrors) {
  for (const QVariant& edge : {QVariant(QStringLiteral("middle")), QVariant(3), QVariant()}) {
    try {
      call(QStringLiteral("startResize"), edge);
      ADD_FAILURE() << "accepted " << edge.toString().toStdString();
    } catch (const HostChannelError& e) {
      EXPECT_EQ(e.kind(), HostChannelError::Kind::platform);
      EXPECT_EQ(e.code(), QStringLiteral("bad_edge"));
    }
  }
  try {
    call(QStringLiteral("fly"));
    ADD_FAILURE() << "accepted fly";
  } catch (const HostChannelError& e) {
    EXPECT_EQ(e.kind(), HostChannelError::Kind::noHandler);
  }
}

TEST(QtWindowHostEdges, NamesOfTheTopEdges) {
  EXPECT_EQ(QtWindowHost::edgesFromName("top"), Qt::Edges(Qt::TopEdge));
  EXPECT_EQ(QtWindowHost::edgesFromName("topLeft"), Qt::TopEdge | Qt::LeftEdge);
  EXPECT_EQ(QtWindowHost::edgesFromName("topRight"), Qt::TopEdge | Qt::RightEdge);
  EXPECT_EQ(QtWindowHost::edgesFromName("Top"), std::nullopt);
}

TEST_F(QtWindowHostTest, WithoutPlatformMenusTheSystemMenuIsAPlatformError) {
  // Offscreen there are no native menus; the app ignores platform errors.
  EXPECT_FALSE(QtWindowHost::platformMenusAvailable());
  QQmlEngine engine;
  HostChannel menuChannel{QStringLiteral("marrowin/window-menu")};
  QtWindowHost withEngine(menuChannel, window, {}, &engine);
  for (HostChannel* c : {&channel, &menuChannel}) {
    try {
      mwtest::await(c->invoke(QStringLiteral("systemMenu")));
      ADD_FAILURE() << "a system menu without platform menus";
    } catch (const HostChannelError& e) {
      EXPECT_EQ(e.kind(), HostChannelError::Kind::platform);
      EXPECT_EQ(e.code(), QStringLiteral("no_system_menu"));
    }
  }
  EXPECT_EQ(withEngine.systemMenu(), nullptr);
}

// The system menu's entries: the labels given, Restore only while
// maximised, Maximise only while not, each naming its action.
TEST(QtWindowHostMenu, EntriesFollowTheWindowState) {
  QQmlEngine engine;
  mw::desktop::registerQmlTypes();
  QQmlComponent component(&engine,
                          QUrl(QStringLiteral("qrc:/qt/qml/Marrowin/Desktop/WindowMenu.qml")));
  std::unique_ptr<QObject> menu(component.createWithInitialProperties({{"restoreText", "Restore"},
                                                                       {"minimizeText", "Minimize"},
                                                                       {"maximizeText", "Maximize"},
                                                                       {"closeText", "Close"},
                                                                       {"maximized", false}}));
  ASSERT_NE(menu, nullptr) << component.errorString().toStdString();
  QQmlListReference items(menu.get(), "items");
  ASSERT_EQ(items.count(), 5);
  QSignalSpy chosen(menu.get(), SIGNAL(chosen(QString)));
  const struct {
    const char* text;
    bool enabledNormal, enabledMaximized;
    const char* action;
  } rows[] = {{"Restore", false, true, "restore"},
              {"Minimize", true, true, "minimize"},
              {"Maximize", true, false, "maximize"},
              {"", true, true, nullptr},
              {"Close", true, true, "close"}};
  for (bool maximized : {false, true}) {
    menu->setProperty("maximized", maximized);
    for (qsizetype i = 0; i < items.count(); ++i) {
      QObject* item = items.at(i);
      SCOPED_TRACE(i);
      EXPECT_EQ(item->property("separator").toBool(), rows[i].action == nullptr);
      if (!rows[i].action) continue;
      EXPECT_EQ(item->property("text").toString(), QString::fromUtf8(rows[i].text));
      EXPECT_EQ(item->property("enabled").toBool(),
                maximized ? rows[i].enabledMaximized : rows[i].enabledNormal);
    }
  }
  QMetaObject::invokeMethod(items.at(4), "triggered");
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen.first().first().toString(), QStringLiteral("close"));
}
