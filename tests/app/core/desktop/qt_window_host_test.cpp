/*
 * Checks how the window host turns channel calls into changes of a real QQuickWindow, and how it
 * reports the window's state back. Calls are awaited through the fixture, while the host's "state"
 * reports land in a recorder on the app's side. Reports start only after "attach", so a test that
 * expects one has to attach first. Bad arguments and unknown methods are checked by the kind and
 * code of the error they raise.
 */
#include <gtest/gtest.h>
#include <QQuickWindow>
#include <QTest>

#include "core/desktop/qt_window_host.h"
#include "qt_test_support.h"

namespace {

// The app's side of the channel, recording the host's reports.
class AppSide : public QObject {
 public:
  explicit AppSide(HostChannel& channel) {
    channel.setCallHandler(this, [this](QString method, QVariant argument) {
      return record(std::move(method), std::move(argument));
    });
  }
  // Oldest first, one for each "state" report; an argument that is no map would show up as an
  // empty one.
  QList<QVariantMap> states;

 private:
  QCoro::Task<QVariant> record(QString method, QVariant argument) {
    if (method == u"state") states << argument.toMap();
    co_return QVariant();
  }
};

class QtWindowHostTest : public ::testing::Test {
 protected:
  // The window has to be on the screen before a test changes its state. If the wait fails, the
  // fatal assertion keeps the test body from running.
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
  // Checks the type alone, since whether a test's window is active depends on the platform.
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
  // Reports may arrive after the call that caused them, and last() needs a non-empty list, so this
  // wait comes before the first look at it.
  QTRY_VERIFY(!app.states.isEmpty());
  EXPECT_EQ(app.states.last().value("maximized"), QVariant(true));

  call(QStringLiteral("toggleMaximize"));
  // Until the report of the toggle arrives, the last entry still says true, hence the polling.
  QTRY_COMPARE(app.states.last().value("maximized"), QVariant(false));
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
  // An unknown name, a number and a null argument must all end in the same error. The try block is
  // used in place of EXPECT_THROW because the kind and the code are read as well.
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
    // An unknown method differs from a bad argument: it counts as having no handler, not as a
    // platform error.
    EXPECT_EQ(e.kind(), HostChannelError::Kind::noHandler);
  }
}

TEST(QtWindowHostEdges, NamesOfTheTopEdges) {
  EXPECT_EQ(QtWindowHost::edgesFromName("top"), Qt::Edges(Qt::TopEdge));
  EXPECT_EQ(QtWindowHost::edgesFromName("topLeft"), Qt::TopEdge | Qt::LeftEdge);
  EXPECT_EQ(QtWindowHost::edgesFromName("topRight"), Qt::TopEdge | Qt::RightEdge);
  // Names are matched with their case, and one that doesn't match gives nullopt, not an empty set
  // of edges.
  EXPECT_EQ(QtWindowHost::edgesFromName("Top"), std::nullopt);
}
