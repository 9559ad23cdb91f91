/*
 * Checks how a stack of routes becomes views, both in a Quick window with a RouteHost and on the
 * RouteHostModel alone. Pushes and pops on the RouteStack become model rows, and the host shows
 * each route in a frame named "route_" plus the route's name. A popped page may keep its frame
 * while it slides out, so the stack and the frames can differ for a time, and the tests pump
 * events or poll before they count. Motion is shared, so a test that allows animations switches
 * them off again at its end.
 */
#include <QAbstractItemModel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/navigation/navigator.h"
#include "core/navigation/route_host_model.h"
#include "core/navigation/route_type.h"
#include "quick_harness.h"
#include "ui/focus_highlight.h"
#include "ui/focus_ring_layer.h"
#include "ui/motion.h"
#include "wait_for.h"

namespace {

// The home view tries to close its own route as soon as it is built and keeps the answer in
// closedFirst for a test to read.
constexpr char kHost[] = R"(
import QtQuick
import Marrowin.Ui
import Marrowin.Navigation
RouteHost {
    width: 430
    height: 300
    home: Component {
        Rectangle {
            objectName: "homeView"
            color: "white"
            property bool closedFirst: RouteView.close("x")
        }
    }
}
)";

class RouteHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so the tests may use the harness and
    // the stack without checking them.
    ASSERT_NE(harness.load(kHost), nullptr);
    // The host attaches its stack while it loads, so the stack can be fetched only afterwards.
    stack = Navigator::instance()->stack();
    ASSERT_NE(stack, nullptr);
  }

  // Counts the frames of a route that are really visible by walking the whole item tree. An item
  // under a hidden parent counts as hidden too.
  int frames(const QString& name) const {
    int n = 0;
    // A std::function, because a plain lambda cannot call itself by name.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      if (item->objectName() == "route_" + name && item->isVisible()) ++n;
      for (QQuickItem* c : item->childItems()) walk(c);
    };
    walk(harness.root());
    return n;
  }

  QuickHarness harness;
  // Borrowed from the Navigator, not owned by the fixture.
  RouteStack* stack = nullptr;
};

TEST_F(RouteHostTest, HostsHomeAndAttachesItsStackToTheNavigator) {
  EXPECT_EQ(frames("Home"), 1);
  auto* home = harness.find("homeView");
  ASSERT_NE(home, nullptr);
  // The first route cannot close itself.
  EXPECT_FALSE(home->property("closedFirst").toBool());
  EXPECT_EQ(stack->depth(), 1);
}

// A route under a page that has come in is hidden, so that nothing it
// animates draws unseen; a dialog over it leaves it shown, and it shows
// again as soon as the page over it goes.
TEST_F(RouteHostTest, ARouteUnderAPageHidesOnceThePageIsIn) {
  stack->push(static_cast<int>(Routes::Kind::Dialog), "SomeDialog");
  mwtest::processPending();
  EXPECT_EQ(frames("Home"), 1);
  stack->push(static_cast<int>(Routes::Kind::Page), "SharesScreen");
  // Polled, since the frame below is hidden only when the page's entrance has ended.
  EXPECT_TRUE(mwtest::waitForEq([&] { return frames("Home"); }, 0));
  // The page hides every route under it, the dialog as well as Home.
  EXPECT_EQ(frames("SomeDialog"), 0);
  EXPECT_EQ(frames("SharesScreen"), 1);
  stack->pop();
  mwtest::processPending();
  EXPECT_EQ(frames("Home"), 1);
  EXPECT_EQ(frames("SomeDialog"), 1);
  stack->popToFirst();
}

TEST_F(RouteHostTest, PopToFirstRemovesPagesDialogsSheetsAndPanelsAndKeepsHome) {
  // Kept to compare at the end: a home view built anew would be another item, and a destroyed one
  // would turn this pointer null.
  QPointer<QQuickItem> home = harness.find("homeView");
  stack->push(static_cast<int>(Routes::Kind::Page), "SharesScreen");
  stack->push(static_cast<int>(Routes::Kind::Dialog), "SomeDialog");
  stack->push(static_cast<int>(Routes::Kind::Sheet), "MobileShareSheet");
  stack->push(static_cast<int>(Routes::Kind::Panel), "SomePanel");
  QCoreApplication::processEvents();
  for (const char* name : {"SharesScreen", "SomeDialog", "MobileShareSheet", "SomePanel"}) {
    EXPECT_EQ(frames(name), 1) << name;
  }

  // Created after the pushes; the four closings counted below are one for each pushed route and
  // none for Home.
  QSignalSpy closed(stack, &RouteStack::closed);
  stack->popToFirst();
  QCoreApplication::processEvents();
  EXPECT_EQ(closed.count(), 4);
  for (const char* name : {"SharesScreen", "SomeDialog", "MobileShareSheet", "SomePanel"}) {
    EXPECT_EQ(frames(name), 0) << name;
  }
  EXPECT_EQ(frames("Home"), 1);
  EXPECT_EQ(harness.find("homeView"), home.data());  // not rebuilt
}

TEST_F(RouteHostTest, ABarrierTapOrEscapeClosesTheTopDialogButNotAPage) {
  stack->push(static_cast<int>(Routes::Kind::Page), "SharesScreen");
  // The id is kept to tell which route the tap closed.
  const quint64 dialog = stack->push(static_cast<int>(Routes::Kind::Dialog), "SomeDialog");
  QCoreApplication::processEvents();
  QSignalSpy closed(stack, &RouteStack::closed);

  // A point near the window's corner, which falls on the barrier and not on the dialog.
  QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(closed.count(), 1);
  // The signal carries the route's id and then its result, which is invalid here because
  // dismissing a dialog gives no answer.
  EXPECT_EQ(closed[0][0].toULongLong(), dialog);
  EXPECT_FALSE(closed[0][1].isValid());

  stack->push(static_cast<int>(Routes::Kind::Sheet), "MobileShareSheet");
  QCoreApplication::processEvents();
  QTest::keyClick(harness.window(), Qt::Key_Escape);
  EXPECT_EQ(closed.count(), 2);
  // With the sheet gone the page is on top, and Escape does not close a page.
  QTest::keyClick(harness.window(), Qt::Key_Escape);
  EXPECT_EQ(closed.count(), 2);  // the page stays
  EXPECT_EQ(stack->depth(), 2);
}

TEST_F(RouteHostTest, WithAnimationsAPoppedPageStaysForItsExitThenGoes) {
  Motion::instance()->setAnimationsAllowed(true);
  stack->push(static_cast<int>(Routes::Kind::Page), "SharesScreen");
  QCoreApplication::processEvents();
  EXPECT_EQ(frames("SharesScreen"), 1);
  stack->pop();
  // The stack drops the route at once; just the frame lingers for the exit.
  EXPECT_EQ(stack->depth(), 1);
  EXPECT_EQ(frames("SharesScreen"), 1);  // still sliding out
  ASSERT_TRUE(mwtest::waitForEq([&] { return frames("SharesScreen"); }, 0,
                                std::chrono::milliseconds(5000)));
  Motion::instance()->setAnimationsAllowed(false);
}

// The same page pushed again while its last copy slides out: the new copy
// is on top and takes input, and only the old copy goes when its exit ends.
TEST_F(RouteHostTest, APushDuringAnExitStacksAFreshPageThatStays) {
  Motion::instance()->setAnimationsAllowed(true);
  stack->push(static_cast<int>(Routes::Kind::Page), "SharesScreen");
  QCoreApplication::processEvents();
  stack->pop();
  // Pushed before the old frame has gone, so two frames of the same name exist and only their
  // route ids tell them apart.
  const quint64 again = stack->push(static_cast<int>(Routes::Kind::Page), "SharesScreen");
  QCoreApplication::processEvents();
  EXPECT_EQ(frames("SharesScreen"), 2);
  // Unlike frames(), this returns the items themselves and includes hidden ones.
  auto shown = [&] {
    QList<QQuickItem*> out;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      if (item->objectName() == "route_SharesScreen") out.append(item);
      for (QQuickItem* c : item->childItems()) walk(c);
    };
    walk(harness.root());
    return out;
  };
  for (QQuickItem* frame : shown()) {
    // The id is read from the item as a double, so the pushed id is converted as well before they
    // are compared.
    const bool fresh = frame->property("routeId").toDouble() == static_cast<double>(again);
    // The old copy is leaving and disabled, the new one neither, so input cannot land on the page
    // that slides out.
    EXPECT_EQ(frame->property("leaving").toBool(), !fresh);
    EXPECT_EQ(frame->isEnabled(), fresh);
  }

  ASSERT_TRUE(mwtest::waitForEq([&] { return frames("SharesScreen"); }, 1,
                                std::chrono::milliseconds(5000)));
  ASSERT_EQ(shown().size(), 1);
  QQuickItem* left = shown().constFirst();
  // One frame is left, and it has to be the second push and not the first copy kept alive.
  EXPECT_EQ(left->property("routeId").toDouble(), static_cast<double>(again));
  EXPECT_TRUE(left->property("onTop").toBool());
  EXPECT_EQ(stack->depth(), 2);
  // Once in, it stays in: its entrance ended where the page belongs.
  ASSERT_TRUE(mwtest::waitForEq([&] { return left->property("shift").toDouble(); }, 0.0,
                                std::chrono::milliseconds(5000)));
  ASSERT_TRUE(
      mwtest::waitForEq([&] { return left->opacity(); }, 1.0, std::chrono::milliseconds(5000)));
  EXPECT_EQ(frames("SharesScreen"), 1);
  Motion::instance()->setAnimationsAllowed(false);
}

TEST(RouteHostModelTest, RowsFollowTheStackByIdAndTheNavigatorIsLeftOnDestruction) {
  QuickHarness::ensureApp();
  auto model = std::make_unique<RouteHostModel>();
  RouteStack* stack = model->stack();
  Navigator* nav = Navigator::instance();
  // Building the model is enough to attach its stack; no view is needed.
  EXPECT_EQ(nav->stack(), stack);

  // Views hang on rows, so changes have to come as single inserts and removals. A reset would make
  // a view rebuild them all.
  QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
  QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
  const quint64 a = nav->open(RouteType::SharesScreen).id();
  nav->open(RouteType::NotificationsPanel);
  nav->open(RouteType::DnsScreen);
  // Taken from the middle: Home is row 0 and this route row 1, with two more above it.
  stack->remove(a);
  EXPECT_EQ(inserted.count(), 3);
  ASSERT_EQ(removed.count(), 1);
  // The second argument of rowsRemoved is the first row removed.
  EXPECT_EQ(removed[0][1].toInt(), 1);
  EXPECT_EQ(reset.count(), 0);

  // Home, the panel and the DNS screen are left, in that order.
  ASSERT_EQ(model->rowCount(), 3);
  const QModelIndex panel = model->index(1);
  EXPECT_EQ(panel.data(RouteHostModel::NameRole), "NotificationsPanel");
  EXPECT_EQ(panel.data(RouteHostModel::KindRole).toInt(), static_cast<int>(Routes::Kind::Panel));
  // The top byte is the alpha: 0x40 is 64 of 255, so the panel dims what is below it with about a
  // quarter of black.
  EXPECT_EQ(panel.data(RouteHostModel::BarrierRole).value<QColor>(), QColor::fromRgba(0x40000000));
  EXPECT_FALSE(panel.data(RouteHostModel::TopRole).toBool());
  EXPECT_TRUE(model->index(2).data(RouteHostModel::TopRole).toBool());
  // A page has no visible barrier.
  EXPECT_EQ(model->index(2).data(RouteHostModel::BarrierRole).value<QColor>().alpha(), 0);

  // Destroying the model has to take its stack off the Navigator too.
  model.reset();
  EXPECT_EQ(nav->stack(), nullptr);
}

}  // namespace

namespace {

TEST(RouteHostModelTest, LeavingPagesStayForTheirExitUntilReleased) {
  QuickHarness::ensureApp();
  RouteHostModel model;
  // From here on a popped page keeps its row until release is called with its id.
  model.setHoldLeavingPages(true);
  RouteStack* stack = model.stack();
  Navigator* nav = Navigator::instance();
  const quint64 page = nav->open(RouteType::DnsScreen).id();
  const quint64 sheet = nav->open(RouteType::MobileShareSheet).id();
  stack->popToFirst();

  // The sheet goes at once; the page stays, marked leaving and not on top.
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.index(1).data(RouteHostModel::RouteIdRole).toULongLong(), page);
  EXPECT_TRUE(model.index(1).data(RouteHostModel::LeavingRole).toBool());
  EXPECT_FALSE(model.index(1).data(RouteHostModel::TopRole).toBool());
  // The top flag follows the stack and not the row order: Home has it although the leaving page's
  // row lies above.
  EXPECT_TRUE(model.index(0).data(RouteHostModel::TopRole).toBool());

  // A new route arrives above the leaving page.
  nav->open(RouteType::SharesScreen);
  // Row 0 is Home, row 1 the leaving page and row 2 the new route.
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_TRUE(model.index(2).data(RouteHostModel::TopRole).toBool());
  model.release(sheet);  // not leaving: nothing
  model.release(page);
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.index(1).data(RouteHostModel::NameRole), "SharesScreen");

  // Without animations nothing is held back.
  stack->pop();
  // Switching the holding off also drops the page popped just before, with no call to release,
  // which leaves Home alone.
  model.setHoldLeavingPages(false);
  EXPECT_EQ(model.rowCount(), 1);
}

// A page above a route covers it (out of Tab's way); a dialog or sheet
// does not, nor a page on its way out.
TEST(RouteHostModelTest, APageThatStaysCoversTheRoutesBelowIt) {
  QuickHarness::ensureApp();
  RouteHostModel model;
  model.setHoldLeavingPages(true);
  Navigator* nav = Navigator::instance();
  // Listens from before the first push, so that the change of the covered flag is caught.
  QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
  const auto covered = [&model](int row) {
    return model.index(row).data(RouteHostModel::CoveredRole).toBool();
  };
  nav->open(RouteType::MobileShareSheet);
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_FALSE(covered(0));
  nav->open(RouteType::DnsScreen);
  ASSERT_EQ(model.rowCount(), 3);
  // The page covers every row below it, not just the sheet directly under it, but not itself.
  EXPECT_TRUE(covered(0));
  EXPECT_TRUE(covered(1));
  EXPECT_FALSE(covered(2));
  // The third argument of dataChanged lists the changed roles. An empty list, which Qt takes to
  // mean all roles, would not count here: the covered role has to be named.
  const bool announced = std::any_of(changes.begin(), changes.end(), [](const QList<QVariant>& c) {
    return c.at(2).value<QList<int>>().contains(RouteHostModel::CoveredRole);
  });
  EXPECT_TRUE(announced);
  // Popped, the page plays its exit over the others without covering them.
  model.stack()->pop();
  // Still three rows, because the popped page is held for its exit.
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_FALSE(covered(0));
  EXPECT_FALSE(covered(1));
  model.stack()->popToFirst();
}

}  // namespace

// A control's tooltip goes when a dialog or a pushed page covers the
// control, and when the control is hidden.
TEST(RouteHostTooltips, ATooltipClosesWhenItsControlIsCoveredOrHidden) {
  QuickHarness h({430, 300});
  ASSERT_NE(h.load(R"(
    import QtQuick
    import Marrowin.Ui
    import Marrowin.Navigation
    RouteHost {
      width: 430
      height: 300
      home: Component {
        Item {
          MwPressable {
            objectName: "tipped"; x: 100; y: 150; width: 80; height: 40; tooltip: "Copy"
          }
        }
      }
    })"),
            nullptr);
  RouteStack* stack = Navigator::instance()->stack();
  ASSERT_NE(stack, nullptr);
  QQuickItem* tipped = h.find("tipped");
  ASSERT_NE(tipped, nullptr);
  // The popup may not exist, and that counts as not shown.
  const auto tipShown = [&] {
    auto* tip = tipped->property("tooltipPopup").value<QObject*>();
    return tip != nullptr && tip->property("visible").toBool();
  };
  // The pointer first goes to the corner, so that it enters the control anew in each round; then
  // the tip is awaited.
  const auto hover = [&] {
    QTest::mouseMove(h.window(), QPoint(5, 5));
    QTest::mouseMove(h.window(), h.centreOf(tipped));
    return mwtest::waitFor(tipShown);
  };
  for (Routes::Kind kind : {Routes::Kind::Dialog, Routes::Kind::Page}) {
    SCOPED_TRACE(static_cast<int>(kind));
    ASSERT_TRUE(hover());
    stack->push(static_cast<int>(kind), "Covering");
    EXPECT_TRUE(mwtest::waitFor([&] { return !tipShown(); }));
    // The hover has to end along with the tip, although the pointer has not moved.
    EXPECT_FALSE(tipped->property("hovered").toBool());
    // Uncovers the control again for the next round.
    stack->pop();
    mwtest::processPending();
  }
  ASSERT_TRUE(hover());
  tipped->setVisible(false);
  EXPECT_TRUE(mwtest::waitFor([&] { return !tipShown(); }));
}

// A page's focused control gets the focus back when a page pushed over it
// is popped, with its ring only when the keyboard brought it there; once it
// has gone or hides meanwhile, no hidden control keeps the focus and Tab
// starts at the page's first control.
TEST(RouteHostFocus, APoppedPageGivesTheFocusBackToTheControlThatOpenedIt) {
  // What becomes of the control that opened the page while the page covers it.
  enum class Opener { Stays, Hides, Goes };
  struct Case {
    const char* name;
    bool keyboard;
    bool animations;
    Opener opener;
  };
  const Case cases[] = {
      {"by the keyboard", true, false, Opener::Stays},
      {"by the keyboard, with the slide", true, true, Opener::Stays},
      {"by the pointer", false, false, Opener::Stays},
      {"hidden meanwhile", true, false, Opener::Hides},
      {"gone meanwhile", true, false, Opener::Goes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Motion::instance()->setAnimationsAllowed(c.animations);
    // Shared by all the cases, so it is reset to let each start alike, whether the last one used
    // the keyboard or not.
    FocusHighlight::instance()->reset();
    QuickHarness h({430, 300});
    // The opener sits in a Loader so that a case can destroy it, and between two other controls so
    // that Tab starting afresh, at "first", differs from Tab going on from the opener's place, to
    // "last".
    ASSERT_NE(h.load(R"(
      import QtQuick
      import Marrowin.Ui
      import Marrowin.Navigation
      RouteHost {
        id: host
        width: 430
        height: 300
        home: Component {
          Column {
            objectName: "homePage"
            MwPressable { objectName: "first"; width: 80; height: 30 }
            Loader {
              objectName: "openerHolder"
              sourceComponent: MwPressable {
                objectName: "opener"; width: 80; height: 30
                onTapped: host.stack.push(Routes.Page, "Covering")
              }
            }
            MwPressable { objectName: "last"; width: 80; height: 30 }
          }
        }
      })"),
              nullptr);
    RouteStack* stack = Navigator::instance()->stack();
    ASSERT_NE(stack, nullptr);
    // The click below aims at the opener's centre, which is settled only after layout.
    ASSERT_TRUE(mwtest::waitFor([&] { return h.laidOut(); }));
    // Turns null when the Loader destroys the control, which one case waits for.
    QPointer<QQuickItem> opener = h.find("opener");
    ASSERT_NE(opener, nullptr);
    if (c.keyboard) {
      // The first Tab reaches "first", the second the opener, and Return then taps it.
      QTest::keyClick(h.window(), Qt::Key_Tab);
      QTest::keyClick(h.window(), Qt::Key_Tab);
      ASSERT_EQ(h.window()->activeFocusItem(), opener.data());
      QTest::keyClick(h.window(), Qt::Key_Return);
    } else {
      opener->forceActiveFocus();
      QTest::mouseClick(h.window(), Qt::LeftButton, {}, h.centreOf(opener));
    }
    ASSERT_TRUE(mwtest::waitForEq([&] { return stack->depth(); }, 2));
    mwtest::processPending();
    // The page has to have taken the focus; otherwise finding it on the opener later would prove
    // nothing.
    ASSERT_NE(h.window()->activeFocusItem(), opener.data());

    if (c.opener == Opener::Hides) opener->setVisible(false);
    if (c.opener == Opener::Goes) {
      // An inactive Loader destroys its item, though not necessarily at once, hence the wait.
      h.find("openerHolder")->setProperty("active", false);
      ASSERT_TRUE(mwtest::waitFor([&] { return opener.isNull(); }));
    }
    stack->pop();
    mwtest::processPending();
    QQuickItem* focused = h.window()->activeFocusItem();
    if (c.opener == Opener::Stays) {
      EXPECT_EQ(focused, opener.data());
      // The ring shows after the keyboard cases and stays hidden after the pointer case, although
      // the opener has the focus in both.
      EXPECT_EQ(FocusRingLayer::of(h.window())->isVisible(), c.keyboard);
    } else {
      // In the "gone" case the opener is null by now, so this also demands that some item holds
      // the focus.
      EXPECT_NE(focused, opener.data());
      // Tab goes on from the page, not from the covered frame.
      QTest::keyClick(h.window(), Qt::Key_Tab);
      EXPECT_EQ(h.window()->activeFocusItem(), h.find("first"));
    }
    Motion::instance()->setAnimationsAllowed(false);
  }
}
