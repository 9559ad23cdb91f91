// Offscreen tests of the layout, mesh map, avatar and logo views.
#include <gtest/gtest.h>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QTest>

#include "l10n/app_language.h"
#include "quick_harness.h"
#include "ui/feedback.h"
#include "ui/motion.h"
#include "ui/mw_theme.h"
#include "ui/widgets/kit_looks.h"
#include "ui/widgets/mesh_map_canvas.h"
#include "ui/widgets/stepped_clock.h"
#include "wait_for.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class KitViews : public testing::Test {
 protected:
  void SetUp() override { QuickHarness::ensureApp(); }
  void TearDown() override { AppLanguage::instance()->setChosenCode(QStringLiteral("en")); }
};

QRectF geometryOf(const QQuickItem* item) {
  return QRectF(item->position(), item->size());
}

const QByteArray kFlexWrap = R"(
  import QtQuick
  import Marrowin.Ui
  Item {
    property alias wrapWidth: wrap.width
    property alias topAligned: wrap.topAligned
    FlexWrap {
      id: wrap
      objectName: "wrap"
      width: 760
      FlexItem { objectName: "a"; flex: 1; minWidth: 420
        Rectangle { implicitHeight: 120 } }
      FlexItem { objectName: "b"; flex: 1; minWidth: 300
        Rectangle { objectName: "bContent"; implicitHeight: 40 } }
    }
  })";

TEST_F(KitViews, FlexWrapBreaksStretchesAndMirrors) {
  QuickHarness h({900, 600});
  QQuickItem* root = h.load(kFlexWrap);
  ASSERT_NE(root, nullptr);
  auto* wrap = h.find("wrap");
  auto* a = h.find("a");
  auto* b = h.find("b");
  ASSERT_TRUE(mwtest::waitForEq([&] { return wrap->property("lineCount").toInt(); }, 1));
  // One line: spare 20 shared evenly, every card as tall as the tallest.
  EXPECT_NEAR(a->width(), 429.99, 1e-6);
  EXPECT_NEAR(b->x(), 429.99 + 20, 1e-6);
  EXPECT_EQ(a->height(), 120);
  EXPECT_EQ(b->height(), 120);
  EXPECT_EQ(h.find("bContent")->height(), 120);

  root->setProperty("topAligned", true);
  ASSERT_TRUE(mwtest::waitForEq([&] { return b->height(); }, 40.0));
  EXPECT_EQ(h.find("bContent")->height(), 40);

  root->setProperty("wrapWidth", 739);
  ASSERT_TRUE(mwtest::waitForEq([&] { return wrap->property("lineCount").toInt(); }, 2));
  EXPECT_EQ(geometryOf(a), QRectF(0, 0, 739, 120));
  EXPECT_EQ(geometryOf(b), QRectF(0, 140, 739, 40));
  EXPECT_EQ(wrap->implicitHeight(), 180);

  root->setProperty("wrapWidth", 760);
  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  // At the end edge, whatever width the line gives it.
  ASSERT_TRUE(mwtest::waitFor([&] { return std::abs(a->x() + a->width() - 760) < 1e-6; }));
  EXPECT_NEAR(b->x(), 0.02, 1e-6);  // each width gave up 0.01
}

TEST_F(KitViews, FlexWrapWithoutAWidthIsOneLineOfMinimumWidths) {
  QuickHarness h({900, 600});
  QQuickItem* root = h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Item {
      FlexWrap {
        objectName: "wrap"
        FlexItem { objectName: "a"; flex: 1; minWidth: 420; Rectangle { implicitHeight: 10 } }
        FlexItem { objectName: "b"; flex: 3; minWidth: 300; Rectangle { implicitHeight: 10 } }
      }
    })");
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(mwtest::waitForEq([&] { return h.find("wrap")->property("lineCount").toInt(); }, 1));
  EXPECT_NEAR(h.find("a")->width(), 419.99, 1e-6);
  EXPECT_NEAR(h.find("b")->width(), 299.99, 1e-6);
  EXPECT_NEAR(h.find("wrap")->width(), 739.98, 1e-6);
}

TEST_F(KitViews, StretchRowGivesEveryChildTheTallestHeight) {
  QuickHarness h({900, 600});
  QQuickItem* root = h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Item {
      StretchRow {
        objectName: "row"
        widths: [100, 200]
        Rectangle { objectName: "a"; implicitHeight: 30 }
        Rectangle { objectName: "b"; implicitHeight: 70 }
        Rectangle { objectName: "c"; implicitHeight: 10 }
      }
    })");
  ASSERT_NE(root, nullptr);
  auto* row = h.find("row");
  ASSERT_TRUE(mwtest::waitForEq([&] { return row->height(); }, 70.0));
  EXPECT_EQ(row->width(), 340);  // unbounded: widths and gaps, the missing width is 0
  EXPECT_EQ(geometryOf(h.find("a")), QRectF(0, 0, 100, 70));
  EXPECT_EQ(geometryOf(h.find("b")), QRectF(120, 0, 200, 70));
  EXPECT_EQ(geometryOf(h.find("c")), QRectF(340, 0, 0, 70));
}

const QByteArray kMeshMap = R"(
  import QtQuick
  import Marrowin.Ui
  Item {
    property string tappedId: ""
    MeshMap {
      objectName: "map"
      width: 640
      selfNode: ({id: "me", name: "pc", subLabel: "", status: "self"})
      peers: [{id: "a", name: "alpha", subLabel: "1 ms", status: "direct"},
              {id: "b", name: "beta", subLabel: "", status: "relay"}]
      onTapped: id => parent.tappedId = id
    }
  })";

TEST_F(KitViews, MeshMapHoversAndTapsPeersOnly) {
  for (bool rtl : {false, true}) {
    AppLanguage::instance()->setChosenCode(rtl ? QStringLiteral("ar") : QStringLiteral("en"));
    QuickHarness h({700, 400});
    QQuickItem* root = h.load(kMeshMap);
    ASSERT_NE(root, nullptr);
    auto* canvas = h.find("meshCanvas");
    ASSERT_NE(canvas, nullptr);
    const double peer1X = rtl ? 640 - 150 : 150;

    QTest::mouseMove(h.window(), QPoint(peer1X + 10, 70));
    ASSERT_TRUE(mwtest::waitForEq([&] { return canvas->property("hoveredId").toString(); },
                                  QStringLiteral("a")));
    EXPECT_EQ(canvas->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseClick(h.window(), Qt::LeftButton, {}, QPoint(320, 150));  // the self node
    EXPECT_EQ(root->property("tappedId").toString(), QString());
    QTest::mouseClick(h.window(), Qt::LeftButton, {}, QPoint(peer1X + 10, 70));
    EXPECT_EQ(root->property("tappedId").toString(), QStringLiteral("a"));

    QTest::mouseMove(h.window(), QPoint(5, 380));
    ASSERT_TRUE(
        mwtest::waitForEq([&] { return canvas->property("hoveredId").toString(); }, QString()));
  }
}

// Labels stand on one line, clamped only to the canvas: a name far longer
// than its place beside its node, and the self node's address, are drawn
// whole, and what the map paints is published for the layout check.
TEST_F(KitViews, MeshMapDrawsEachLabelWholeUpToTheCanvas) {
  for (bool rtl : {false, true}) {
    SCOPED_TRACE(rtl ? "right to left" : "left to right");
    AppLanguage::instance()->setChosenCode(rtl ? QStringLiteral("ar") : QStringLiteral("en"));
    QuickHarness h({700, 400});
    ASSERT_NE(h.load(R"(
      import QtQuick
      import Marrowin.Ui
      MeshMap {
        width: 560
        selfNode: ({id: "me", name: "mira-desktop", subLabel: "you · 100.101.0.12", status: "self"})
        peers: [{id: "a", name: "living-room-tv-upstairs-in-the-den", subLabel: "61 ms · Relay FRA",
                 status: "relay"},
                {id: "b", name: "yusuf-laptop", subLabel: "100.101.0.7", status: "direct"}]
      })"),
              nullptr);
    auto* canvas = h.find("meshCanvas");
    ASSERT_NE(canvas, nullptr);
    const QVariantList labels = canvas->property("paintedTexts").toList();
    ASSERT_EQ(labels.size(), 6);
    for (const QVariant& v : labels) {
      const QVariantMap label = v.toMap();
      SCOPED_TRACE(label.value("text").toString().toStdString());
      EXPECT_FALSE(label.value("truncated").toBool());
      EXPECT_DOUBLE_EQ(label.value("width").toDouble(), label.value("implicitWidth").toDouble());
      EXPECT_GE(label.value("x").toDouble(), 0);
      EXPECT_LE(label.value("x").toDouble() + label.value("width").toDouble(), 560);
    }
    EXPECT_EQ(canvas->property("paintedMarks").toList().size(), 3);
  }
  AppLanguage::instance()->setChosenCode(QStringLiteral("en"));
}

// A Latin name reads left to right in either language, so when it is too
// long for the map its ellipsis is at its right end. Seen in
// the picture: the dark, unsaturated pixels of the label, where the three
// dots of an ellipsis are far shorter than the letters.
TEST_F(KitViews, MeshMapElidesALatinNameAtItsRightEnd) {
  MwTheme::instance()->setDark(false);
  for (bool rtl : {false, true}) {
    SCOPED_TRACE(rtl ? "right to left" : "left to right");
    AppLanguage::instance()->setChosenCode(rtl ? QStringLiteral("ar") : QStringLiteral("en"));
    QuickHarness h({700, 400});
    ASSERT_NE(h.load(R"(
      import QtQuick
      import Marrowin.Ui
      Rectangle {
        color: "white"
        MeshMap {
          width: 640
          peers: [{id: "a", name: "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
                   subLabel: "", status: "direct"}]
        }
      })"),
              nullptr);
    const QImage shot = h.window()->grabWindow();
    const auto ink = [&](int x, int y) {
      const QColor c = shot.pixelColor(x, y);
      const int high = std::max({c.red(), c.green(), c.blue()});
      const int low = std::min({c.red(), c.green(), c.blue()});
      return high < 170 && high - low < 40;  // the label, not the green ring
    };
    QRect label;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (ink(x, y)) label |= QRect(x, y, 1, 1);
    ASSERT_GT(label.width(), 100);
    // How tall the ink is within a few pixels of one end of the label.
    const auto heightAt = [&](int from, int to) {
      int top = shot.height(), bottom = -1;
      for (int x = from; x <= to; ++x)
        for (int y = label.top(); y <= label.bottom(); ++y)
          if (ink(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
      return bottom - top + 1;
    };
    const int start = heightAt(label.left(), label.left() + 5);
    const int end = heightAt(label.right() - 5, label.right());
    EXPECT_LT(end, start);
  }
  MwTheme::instance()->setDark(true);
}

// The direct line's dashes are a layer over the painted links and the self
// node's halo an item, placed from the map's geometry: in either direction a
// dash lies on the line where the still picture has one (dash 2, gap 10 from
// the self node), the gap between shows the solid line, a frame moved by the
// clock draws them further out, and the halo is at 0.35.
TEST_F(KitViews, MeshMapDashesLieOnTheDirectLine) {
  MwTheme::instance()->setDark(false);
  for (bool rtl : {false, true}) {
    SCOPED_TRACE(rtl ? "right to left" : "left to right");
    AppLanguage::instance()->setChosenCode(rtl ? QStringLiteral("ar") : QStringLiteral("en"));
    QuickHarness h({700, 400});
    ASSERT_NE(h.load(R"(
      import QtQuick
      import Marrowin.Ui
      Rectangle {
        color: "white"
        MeshMap {
          width: 640
          selfNode: ({id: "me", name: "", subLabel: "", status: "self"})
          peers: [{id: "a", name: "", subLabel: "", status: "direct"}]
        }
      })"),
              nullptr);
    // The self node at (320, 150), the first peer at (150, 70), mirrored in
    // right-to-left text.
    const QPointF self(320, 150);
    const QPointF peer(rtl ? 640 - 150 : 150, 70);
    const QPointF along = (peer - self) / std::hypot(peer.x() - self.x(), peer.y() - self.y());
    const QColor dash = MwTheme::instance()->pal().greenText;
    const auto far = [](QColor a, QColor b) {
      return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
             std::abs(a.blue() - b.blue());
    };
    auto* dashes = h.find("meshDashes");
    ASSERT_NE(dashes, nullptr);
    for (double shift : {0.0, 6.0}) {
      SCOPED_TRACE(shift);
      dashes->setProperty("dashShift", shift);
      const QImage shot = h.window()->grabWindow();
      const auto at = [&](double distance) {
        const QPointF p = self + along * distance;
        return shot.pixelColor(static_cast<int>(std::floor(p.x())),
                               static_cast<int>(std::floor(p.y())));
      };
      for (double d : {49.0, 97.0, 145.0}) {  // the middles of dashes 4, 8 and 12
        SCOPED_TRACE(d);
        EXPECT_LT(far(at(d + shift), dash), far(at(d + shift + 6), dash) / 2);  // a gap's middle
      }
    }
    auto* halo = h.root()->findChild<QQuickItem*>(QStringLiteral("meshHalo"));
    ASSERT_NE(halo, nullptr);
    EXPECT_DOUBLE_EQ(halo->opacity(), 0.35);
    EXPECT_EQ(halo->mapToScene(QPointF(halo->width() / 2, halo->height() / 2)), self);
  }
  MwTheme::instance()->setDark(true);
}

// A label stays readable where a line runs under it: the lines (solid, still
// dashes and moving dashes) stop short of every label's box. The line to
// peer 4 at (540, 200) crosses the self node's address under its node.
TEST_F(KitViews, MeshMapLinesStopAtLabels) {
  MwTheme::instance()->setDark(false);
  for (bool rtl : {false, true}) {
    SCOPED_TRACE(rtl ? "right to left" : "left to right");
    AppLanguage::instance()->setChosenCode(rtl ? QStringLiteral("ar") : QStringLiteral("en"));
    QuickHarness h({700, 400});
    ASSERT_NE(h.load(R"(
      import QtQuick
      import Marrowin.Ui
      Rectangle {
        color: "white"
        MeshMap {
          width: 640
          selfNode: ({id: "me", name: "", subLabel: "you · 100.64.0.1", status: "self"})
          peers: [{id: "a", name: "", subLabel: "", status: "offline"},
                  {id: "b", name: "", subLabel: "", status: "offline"},
                  {id: "c", name: "", subLabel: "", status: "offline"},
                  {id: "d", name: "", subLabel: "", status: "direct"}]
        }
      })"),
              nullptr);
    auto* canvas = h.find("meshCanvas");
    ASSERT_NE(canvas, nullptr);
    const QVariantList labels = canvas->property("paintedTexts").toList();
    ASSERT_EQ(labels.size(), 1);
    const QVariantMap label = labels.front().toMap();
    const QRectF box(label.value("x").toDouble(), label.value("y").toDouble(),
                     label.value("width").toDouble(), label.value("height").toDouble());
    const QImage shot = h.window()->grabWindow();
    const auto green = [&](QPointF p) {
      const QColor c =
          shot.pixelColor(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
      return c.green() - std::max(c.red(), c.blue()) > 15;
    };
    const QPointF self(rtl ? 640 - 320 : 320, 150);
    const QPointF peer(rtl ? 640 - 540 : 540, 200);
    int inside = 0, greenInside = 0, greenOutside = 0;
    for (double t = 0.15; t < 0.85; t += 0.002) {
      const QPointF p = self + (peer - self) * t;
      if (box.adjusted(-1, -1, 1, 1).contains(p)) {
        ++inside;
        greenInside += green(p);
      } else if (!box.adjusted(-3, -3, 3, 3).contains(p)) {
        greenOutside += green(p);
      }
    }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(greenInside, 0);
    EXPECT_GT(greenOutside, 50);
  }
  AppLanguage::instance()->setChosenCode(QStringLiteral("en"));
  MwTheme::instance()->setDark(true);
}

// A map too large to paint within a frame is laid out and painted on a
// worker: once it says it is no longer painting, the window shows what the
// layer paints on the UI thread, for the latest of its peers.
TEST_F(KitViews, MeshMapPaintsALargeMapOffTheUiThreadAsItWouldOnIt) {
  QuickHarness h({700, 400});
  QQuickItem* root = h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Rectangle {
      color: "white"
      property int count: 120
      MeshMapCanvas {
        objectName: "meshLinks"
        width: 640
        height: 300
        part: MeshMapCanvas.Links
        source: nodes
      }
      MeshMapCanvas {
        id: nodes
        objectName: "meshCanvas"
        width: 640
        height: 300
        selfNode: ({id: "me", name: "pc", subLabel: "you", status: "self"})
        peers: Array.from({length: parent.count}, (_, i) => ({
          id: "p" + i, name: "peer-" + i, subLabel: i + " ms",
          status: ["direct", "relay", "offline"][i % 3]}))
      }
    })");
  ASSERT_NE(root, nullptr);
  auto* canvas = qobject_cast<MeshMapCanvas*>(h.find("meshCanvas"));
  auto* links = qobject_cast<MeshMapCanvas*>(h.find("meshLinks"));
  ASSERT_NE(canvas, nullptr);
  ASSERT_NE(links, nullptr);
  // Asked again while the first layout is under way: the last one lands.
  root->setProperty("count", 150);
  ASSERT_TRUE(mwtest::waitFor([&] { return !canvas->painting() && !links->painting(); }));
  EXPECT_EQ(canvas->property("paintedMarks").toList().size(), 151);
  const QImage shot = h.window()->grabWindow().convertToFormat(QImage::Format_RGB32);
  QImage layer(QSize(640, 300) * shot.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
  layer.setDevicePixelRatio(shot.devicePixelRatio());
  layer.fill(Qt::transparent);
  {
    QPainter p(&layer);
    links->paint(&p);
    canvas->paint(&p);
  }
  QImage expected(shot.size(), QImage::Format_RGB32);
  expected.setDevicePixelRatio(shot.devicePixelRatio());
  expected.fill(Qt::white);
  {
    QPainter p(&expected);
    p.drawImage(QPointF(0, 0), layer);
  }
  int differing = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor a = shot.pixelColor(x, y), b = expected.pixelColor(x, y);
      if (std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                    std::abs(a.blue() - b.blue())}) > 2)
        ++differing;
    }
  EXPECT_EQ(differing, 0);
}

// A large map's dash lines are painted on a worker too: once it says it is
// no longer painting, the dashes lie on the direct lines, and they go once
// no peer is direct any more.
TEST_F(KitViews, MeshMapPaintsALargeMapsDashesOffTheUiThread) {
  MwTheme::instance()->setDark(false);
  QuickHarness h({700, 400});
  QQuickItem* root = h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Rectangle {
      color: "white"
      property string status: "direct"
      MeshMapCanvas {
        id: nodes
        objectName: "meshCanvas"
        width: 640
        height: 300
        opacity: 0
        selfNode: ({id: "me", name: "pc", subLabel: "you", status: "self"})
        peers: Array.from({length: 120}, (_, i) => ({
          id: "p" + i, name: "peer-" + i, subLabel: i + " ms",
          status: i % 2 ? parent.status : "relay"}))
      }
      MeshMapCanvas {
        objectName: "meshDashes"
        width: 640
        height: 300
        part: MeshMapCanvas.Dashes
        source: nodes
      }
    })");
  ASSERT_NE(root, nullptr);
  auto* canvas = qobject_cast<MeshMapCanvas*>(h.find("meshCanvas"));
  auto* dashes = qobject_cast<MeshMapCanvas*>(h.find("meshDashes"));
  ASSERT_NE(canvas, nullptr);
  ASSERT_NE(dashes, nullptr);
  const QColor green = MwTheme::instance()->pal().greenText;
  const auto greenPixels = [&] {
    const QImage shot = h.window()->grabWindow().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        n += std::abs(c.red() - green.red()) + std::abs(c.green() - green.green()) +
                 std::abs(c.blue() - green.blue()) <
             24;
      }
    return n;
  };
  ASSERT_TRUE(mwtest::waitFor([&] { return !canvas->painting() && !dashes->painting(); }));
  EXPECT_GT(greenPixels(), 500);
  root->setProperty("status", QStringLiteral("relay"));
  ASSERT_TRUE(mwtest::waitFor(
      [&] { return !canvas->painting() && !dashes->painting() && greenPixels() == 0; }));
  MwTheme::instance()->setDark(true);
}

TEST_F(KitViews, StillPicturesWithoutAnimations) {
  QuickHarness h({400, 300});
  QQuickItem* root = h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Column {
      PruvelLogo { objectName: "full"; size: 40; animate: true }
      PruvelLogo { objectName: "small"; size: 20; animate: true }
      MeshMap { objectName: "map"; width: 320 }
      PingBar { objectName: "bar"; width: 100; rttMs: 0; live: true }
    })");
  ASSERT_NE(root, nullptr);
  auto* fullPulse = h.find("full")->findChild<QQuickItem*>("logoPulse");
  ASSERT_NE(fullPulse, nullptr);
  EXPECT_TRUE(fullPulse->isVisible());
  EXPECT_DOUBLE_EQ(fullPulse->opacity(), 0.35);
  EXPECT_FALSE(h.find("small")->findChild<QQuickItem*>("logoPulse")->isVisible());
  EXPECT_FALSE(h.find("meshCanvas")->property("animated").toBool());
  auto* fill = h.find("bar")->findChild<QQuickItem*>("pingFill");
  EXPECT_DOUBLE_EQ(fill->width(), 2);  // 0 ms still shows 2%
  EXPECT_DOUBLE_EQ(fill->opacity(), 1);

  Motion::instance()->setAnimationsAllowed(true);
  EXPECT_TRUE(h.find("meshCanvas")->property("animated").toBool());
  ASSERT_TRUE(mwtest::waitFor([&] { return fullPulse->opacity() != 0.35; }));
  Motion::instance()->setAnimationsAllowed(false);
  EXPECT_DOUBLE_EQ(fullPulse->opacity(), 0.35);
}

// A clock steps while it runs and can be seen, and stands still, where it
// stopped, while it is stopped, hidden, or its window is minimised.
TEST_F(KitViews, SteppedClockTicksOnlyWhileRunningAndSeen) {
  QuickHarness h({200, 100});
  QQuickItem* root = h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Item {
      SteppedClock { objectName: "clock"; running: true; period: 100000 }
      Item { visible: false
        SteppedClock { objectName: "unseen"; running: true; period: 100000 } }
    })");
  ASSERT_NE(root, nullptr);
  auto* clock = h.find("clock");
  auto* unseen = h.find("unseen");
  const auto time = [](QObject* c) { return c->property("time").toDouble(); };
  const auto ticking = [](QObject* c) { return c->property("ticking").toBool(); };
  ASSERT_TRUE(mwtest::waitFor([&] { return time(clock) > 0; }));
  EXPECT_FALSE(ticking(unseen));
  EXPECT_EQ(time(unseen), 0);

  const auto standsStill = [&](const char* why) {
    SCOPED_TRACE(why);
    EXPECT_FALSE(ticking(clock));
    const double at = time(clock);
    mwtest::drainQueued();
    EXPECT_EQ(time(clock), at);
    return at;
  };
  const auto resumesFrom = [&](double at) {
    ASSERT_TRUE(mwtest::waitFor([&] { return time(clock) > at; }));
    EXPECT_LT(time(clock), at + 5000);  // no jump over the time it stood still
  };
  clock->setProperty("running", false);
  double at = standsStill("stopped");
  clock->setProperty("running", true);
  resumesFrom(at);

  h.window()->showMinimized();
  if (h.window()->visibility() == QWindow::Minimized) {
    at = standsStill("minimised");
    h.window()->showNormal();
    resumesFrom(at);
  }
  h.window()->hide();
  at = standsStill("hidden");
  h.window()->show();
  resumesFrom(at);
}

// A slower clock shows every n-th of the shared steps, with all the time
// gone by, and wraps round its period.
TEST_F(KitViews, SteppedClockShowsEveryIntervalAndWrapsAtItsPeriod) {
  SteppedClock clock;
  clock.setPeriod(250);
  clock.setInterval(90);  // a whole number of steps: 100
  EXPECT_EQ(clock.interval(), 100);
  std::vector<double> shown;
  QObject::connect(&clock, &SteppedClock::timeChanged, [&] { shown.push_back(clock.time()); });
  for (qint64 now = 50; now <= 300; now += 50) clock.step(now);
  EXPECT_EQ(shown, (std::vector<double>{100, 200, 50}));
}

TEST_F(KitViews, SteppedClockWaveRisesAndFallsOverItsPeriod) {
  struct Case {
    double ms;
    int easing;
    double wave;
  } cases[] = {{0, QEasingCurve::InOutQuad, 0},    {250, QEasingCurve::InOutQuad, 0.5},
               {500, QEasingCurve::InOutQuad, 1},  {750, QEasingCurve::InOutQuad, 0.5},
               {1000, QEasingCurve::InOutQuad, 0}, {1125, QEasingCurve::InOutQuad, 0.125},
               {100, QEasingCurve::Linear, 0.2},   {900, QEasingCurve::Linear, 0.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    EXPECT_NEAR(SteppedClock::waveAt(c.ms, 1000, c.easing), c.wave, 1e-9);
  }
}

}  // namespace

namespace {

TEST_F(KitViews, RowsReportTheirRoleAndTap) {
  QuickHarness h({400, 200});
  QQuickItem* root = h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Column {
      property int taps: 0
      width: 400
      MwRow { objectName: "plain"; width: 400; interactive: true; onTapped: parent.taps++ }
      MwRow {
        objectName: "checked"; width: 400; rowRole: RowRole.Checkable; value: true
        interactive: true
      }
      MwRow { objectName: "static"; width: 400 }
    })");
  ASSERT_NE(root, nullptr);
  auto pressable = [&](const char* row) {
    return h.find(QString::fromLatin1(row))->findChild<QQuickItem*>("rowPressable");
  };
  EXPECT_TRUE(pressable("plain")->property("button").toBool());
  EXPECT_FALSE(pressable("checked")->property("button").toBool());
  EXPECT_TRUE(pressable("checked")->property("checked").toBool());
  EXPECT_FALSE(pressable("static")->isVisible());
  QTest::mouseClick(h.window(), Qt::LeftButton, {}, h.centreOf(h.find("plain")));
  ASSERT_TRUE(mwtest::waitForEq([&] { return root->property("taps").toInt(); }, 1));
}

}  // namespace

namespace {

TEST_F(KitViews, DashedBorderStrokesDashesOverItsChild) {
  QuickHarness h({200, 100});
  QQuickItem* root = h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Rectangle {
      color: "white"
      DashedBorder {
        objectName: "border"
        color: "#ff0000"
        Rectangle { width: 120; height: 40; color: "white" }
      }
    })");
  ASSERT_NE(root, nullptr);
  const QQuickItem* border = h.find("border");
  EXPECT_EQ(border->size(), QSizeF(120, 40));  // sized by its child
  const QImage shot = h.window()->grabWindow();
  auto red = [&](int x, int y) {
    return qRed(shot.pixel(x, y)) > 200 && qGreen(shot.pixel(x, y)) < 60;
  };
  auto white = [&](int x, int y) { return qGreen(shot.pixel(x, y)) > 240; };
  // Dashes of 4 and gaps of 3 from the top-left corner, drawn over the child.
  for (int x : {1, 2, 3, 8, 9, 10}) EXPECT_TRUE(red(x, 0)) << x;
  for (int x : {5, 6, 12, 13}) EXPECT_TRUE(white(x, 0)) << x;
  EXPECT_TRUE(white(60, 20));  // the inside stays the child's
  EXPECT_TRUE(white(121, 0));  // nothing outside the box
}

}  // namespace

namespace {

TEST_F(KitViews, HeadingsStartAtTheStartEdgeWhateverTheirText) {
  QuickHarness h({400, 300});
  QQuickItem* root = h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Column {
      width: 400
      LayoutMirroring.enabled: true
      LayoutMirroring.childrenInherit: true
      PageTitle { objectName: "page"; width: 400; text: "Devices" }
      CardTitle { objectName: "card"; width: 400; text: "laptop-01" }
    })");
  ASSERT_NE(root, nullptr);
  const int right = Qt::AlignRight;
  EXPECT_EQ(h.find("page")->property("effectiveHorizontalAlignment").toInt(), right);
  QQuickItem* cardText = h.find("card")->childItems().value(0);
  ASSERT_NE(cardText, nullptr);
  EXPECT_EQ(cardText->property("effectiveHorizontalAlignment").toInt(), right);
}

}  // namespace

namespace {}  // namespace

namespace {

// Line heights are the size times the stated factor, whatever the font's own
// line height: a chip is 2 × padding + 1.3 × its font size tall.
TEST_F(KitViews, LineHeightsFollowTheFontSize) {
  QuickHarness h({600, 300});
  QQuickItem* root = h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Column {
      StatusChip { objectName: "md"; text: "Direct"; tone: Tone.Green }
      StatusChip { objectName: "sm"; text: "Relay"; tone: Tone.Amber; size: ChipSize.Sm }
      StatusChip { objectName: "xs"; text: "Offline"; tone: Tone.Red; size: ChipSize.Xs; mono: true }
      KvTile { objectName: "kv"; width: 200; key: "Address"; value: "100.64.0.12" }
    })");
  ASSERT_NE(root, nullptr);
  for (const char* name : {"md", "sm", "xs"}) {
    SCOPED_TRACE(name);
    auto* chip = h.find(QString::fromLatin1(name));
    ASSERT_NE(chip, nullptr);
    const auto m = chip->property("m").value<ChipLook>();
    const double expected = 2 * m.padV + 1.3 * m.fontSize;
    EXPECT_NEAR(chip->height(), expected, 1e-9);
  }
  // Padding 10 top and bottom, the key at the font's own height (18), the
  // value 14 × 1.45.
  auto* kv = h.find("kv");
  ASSERT_NE(kv, nullptr);
  EXPECT_NEAR(kv->height(), 20 + 18 + 14 * 1.45, 1.0);
}

}  // namespace

namespace {

// Inside a ColumnLayout the row takes its content's height, follows a child
// that grows, and only a maximum set by the parent caps it.
TEST_F(KitViews, StretchRowInAColumnLayoutIsAsTallAsItsContent) {
  QuickHarness h({900, 600});
  QQuickItem* root = h.load(R"(
    import QtQuick
    import QtQuick.Layouts
    import Marrowin.Ui
    ColumnLayout {
      width: 600
      StretchRow {
        objectName: "row"
        widths: [100, 200]
        Rectangle { objectName: "a"; implicitHeight: 30 }
        Rectangle { objectName: "b"; implicitHeight: 50 }
      }
      Rectangle { objectName: "below"; implicitHeight: 10; Layout.fillWidth: true }
    })");
  ASSERT_NE(root, nullptr);
  auto* row = h.find("row");
  auto* b = h.find("b");
  ASSERT_TRUE(mwtest::waitForEq([&] { return row->height(); }, 50.0));
  b->setImplicitHeight(90);
  ASSERT_TRUE(mwtest::waitForEq([&] { return row->height(); }, 90.0));
  ASSERT_TRUE(mwtest::waitForEq([&] { return h.find("a")->height(); }, 90.0));
  // Below the row after the column's default 5 px spacing.
  ASSERT_TRUE(mwtest::waitForEq([&] { return h.find("below")->y(); }, 95.0));
  row->setProperty("maximumHeight", 40);
  ASSERT_TRUE(mwtest::waitForEq([&] { return row->height(); }, 40.0));
  EXPECT_EQ(b->height(), 40);
}

}  // namespace

namespace {

// Pages and dialogs scroll with the thin thumb in the strong border colour,
// following a change of palette; content that fits shows no bar.
TEST_F(KitViews, PagesAndDialogsScrollWithTheThinStrongThumb) {
  QuickHarness h({600, 300});
  QQuickItem* root = h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Item {
      width: 600; height: 300
      DesktopPage {
        objectName: "tall"; width: 280; height: 300
        Rectangle { implicitHeight: 900 }
      }
      DesktopPage {
        objectName: "short"; x: 300; width: 280; height: 300
        Rectangle { implicitHeight: 40 }
      }
    })");
  ASSERT_NE(root, nullptr);
  for (const bool dark : {true, false}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    MwTheme::instance()->setDark(dark);
    auto* bar = QuickHarness::findIn(h.find("tall"), QStringLiteral("pageScrollBar"));
    auto* thumb = QuickHarness::findIn(h.find("tall"), QStringLiteral("thumb"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(thumb, nullptr);
    EXPECT_TRUE(bar->property("visible").toBool());
    EXPECT_EQ(bar->property("width").toDouble(), 6);
    EXPECT_EQ(thumb->property("radius").toDouble(), 3);
    EXPECT_EQ(thumb->property("color").value<QColor>(), MwTheme::instance()->pal().borderStrong);
    auto* shortBar = QuickHarness::findIn(h.find("short"), QStringLiteral("pageScrollBar"));
    ASSERT_NE(shortBar, nullptr);
    EXPECT_FALSE(shortBar->property("visible").toBool());
  }
  MwTheme::instance()->setDark(true);

  QuickHarness d({500, 300});
  ASSERT_NE(d.load(R"(
    import QtQuick
    import Marrowin.Ui
    MwDialog { title: "Long"; Rectangle { implicitHeight: 800 } })"),
            nullptr);
  auto* dialogBar = d.find("dialogScrollBar");
  ASSERT_NE(dialogBar, nullptr);
  EXPECT_TRUE(dialogBar->property("visible").toBool());
  EXPECT_EQ(dialogBar->property("width").toDouble(), 6);
}

// A dialog made by a route's Loader fits the frame it stands in (the content
// area under a title bar) with 20 px to spare, and its scroll bar runs in its
// padding, clear of a control at the body's end edge, in either direction.
TEST_F(KitViews, ATallDialogFitsItsFrameAndScrollsBesideItsBody) {
  for (const bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "left to right");
    QuickHarness d({500, 400});
    ASSERT_NE(d.load(QByteArray(R"(
      import QtQuick
      import Marrowin.Ui
      Item {
        LayoutMirroring.enabled: )") +
                     (mirrored ? "true" : "false") + R"(
        LayoutMirroring.childrenInherit: true
        Item {
          objectName: "frame"
          y: 36; width: 500; height: 364
          Loader {
            anchors.centerIn: parent
            sourceComponent: MwDialog {
              title: "Long"
              Item {
                implicitHeight: 800
                Rectangle { objectName: "switch"; anchors.right: parent.right; width: 44; height: 800 }
              }
            }
          }
        }
      })"),
              nullptr);
    ASSERT_TRUE(mwtest::waitFor([&] { return d.laidOut(); }));
    auto* bar = d.find("dialogScrollBar");
    auto* control = d.find("switch");
    auto* frame = d.find("frame");
    ASSERT_TRUE(bar && control && frame);
    auto* dialog = bar->parentItem();
    const auto rect = [](QQuickItem* item) {
      return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };
    EXPECT_DOUBLE_EQ(dialog->height(), 364 - 40);
    EXPECT_TRUE(rect(frame).contains(rect(dialog)));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(rect(dialog).contains(rect(bar)));
    EXPECT_FALSE(rect(bar).intersects(rect(control)));
    if (mirrored)
      EXPECT_LT(rect(bar).right(), rect(control).left());
    else
      EXPECT_GT(rect(bar).left(), rect(control).right());
  }
}

// A spinner is cyan on the hairline track unless its caller colours it; a
// loading button's spinner takes the button's foreground.
TEST_F(KitViews, SpinnersTakeTheProgressColours) {
  QuickHarness h({600, 300});
  ASSERT_NE(h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Column {
      MwSpinner { objectName: "plain" }
      MwButton { objectName: "button"; label: "Save"; kind: ButtonKind.Outline; loading: true }
    })"),
            nullptr);
  MwTheme::instance()->setDark(false);
  auto* plain = h.find("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->property("color").value<QColor>(), QColor::fromRgba(0xFF22D3EE));
  EXPECT_EQ(plain->property("trackColor").value<QColor>(), MwPalette::light().border);
  QQuickItem* inButton = nullptr;
  const QList<QQuickItem*> items = h.find("button")->findChildren<QQuickItem*>();
  for (QQuickItem* item : items) {
    if (QByteArray(item->metaObject()->className()).startsWith("MwSpinner")) inButton = item;
  }
  ASSERT_NE(inButton, nullptr);
  EXPECT_EQ(inButton->property("color").value<QColor>(), MwPalette::light().text);
  MwTheme::instance()->setDark(true);
}

// A spinner turns with the stepped clocks, never on every frame, and stands
// where it is while animations are off.
TEST_F(KitViews, SpinnersTurnOnlyOnTheClocksSteps) {
  QuickHarness h({200, 100});
  ASSERT_NE(h.load(R"(
    import QtQuick
    import Marrowin.Ui
    MwSpinner { objectName: "spinner" }
    )"),
            nullptr);
  auto* spinner = h.find("spinner");
  auto* clock = spinner->findChild<SteppedClock*>();
  ASSERT_NE(clock, nullptr);
  const bool animations = Motion::instance()->animationsAllowed();
  Motion::instance()->setAnimationsAllowed(true);
  int steps = 0;
  int turns = 0;
  QObject::connect(clock, &SteppedClock::timeChanged, [&] { ++steps; });
  QObject::connect(spinner, &QQuickItem::rotationChanged, [&] { ++turns; });
  ASSERT_TRUE(mwtest::waitFor([&] { return steps >= 5; }));
  EXPECT_GT(turns, 0);
  EXPECT_LE(turns, steps);
  EXPECT_NEAR(spinner->rotation(), clock->time() * 360 / 900, 1e-9);

  Motion::instance()->setAnimationsAllowed(false);
  EXPECT_FALSE(clock->ticking());
  const double at = spinner->rotation();
  mwtest::drainQueued();
  EXPECT_EQ(spinner->rotation(), at);
  Motion::instance()->setAnimationsAllowed(animations);
}

// A menu is a bordered surface of radius 12 with its items in body 14.
TEST_F(KitViews, MenusAreBorderedSurfacesOfBodyText) {
  QuickHarness h({600, 300});
  QQuickItem* root = h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Item {
      property alias menu: menu
      MwMenu {
        id: menu
        MwMenuItem { objectName: "rename"; text: "Rename" }
        MwMenuItem { text: "Remove" }
      }
    })");
  ASSERT_NE(root, nullptr);
  auto* menu = root->property("menu").value<QObject*>();
  ASSERT_NE(menu, nullptr);
  QMetaObject::invokeMethod(menu, "open");
  auto* background = menu->property("background").value<QQuickItem*>();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->property("color").value<QColor>(), MwPalette::dark().surface);
  EXPECT_EQ(background->property("radius").toDouble(), 12);
  EXPECT_EQ(background->property("border").value<QObject*>()->property("color").value<QColor>(),
            MwPalette::dark().border);
  QObject* item = nullptr;
  for (QObject* o : menu->findChildren<QObject*>())
    if (o->objectName() == QLatin1String("rename")) item = o;
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->property("font").value<QFont>().pixelSize(), 14);
  EXPECT_EQ(item->property("font").value<QFont>().family(), MwTheme::instance()->body(14).family());
}

}  // namespace

namespace {

// A snack does not hide the focused control: the scroll area holding it
// moves it up above the snack, and a control the snack leaves clear stays.
TEST_F(KitViews, ASnackHidesNoFocusedControl) {
  const bool animations = Motion::instance()->animationsAllowed();
  Motion::instance()->setAnimationsAllowed(false);
  QuickHarness h({360, 560});
  ASSERT_NE(h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Item {
      width: 360; height: 560
      Flickable {
        objectName: "scroller"
        anchors.fill: parent
        contentHeight: 1200
        Rectangle { objectName: "clear"; y: 40; width: 100; height: 60; activeFocusOnTab: true }
        Rectangle { objectName: "tile"; y: 440; width: 320; height: 80; activeFocusOnTab: true }
      }
      FeedbackHost {}
    })"),
            nullptr);
  auto* scroller = h.find("scroller");
  auto* snack = h.find("snack");
  ASSERT_TRUE(scroller && snack);
  const auto rect = [](QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
  };
  h.find("clear")->forceActiveFocus();
  Feedback::instance()->showSnack(QStringLiteral("Minecraft is set up · 2 ports open"));
  ASSERT_TRUE(mwtest::waitFor([&] { return snack->opacity() == 1; }));
  EXPECT_EQ(scroller->property("contentY").toDouble(), 0);

  Feedback::instance()->hideSnack();
  ASSERT_TRUE(mwtest::waitFor([&] { return !snack->isVisible(); }));
  QQuickItem* tile = h.find("tile");
  tile->forceActiveFocus();
  ASSERT_EQ(scroller->property("contentY").toDouble(), 0);  // in view but for the snack
  Feedback::instance()->showSnack(QStringLiteral("Minecraft is set up · 2 ports open"));
  ASSERT_TRUE(mwtest::waitFor([&] { return snack->opacity() == 1; }));
  EXPECT_LE(rect(tile).bottom(), rect(snack).top());
  Feedback::instance()->hideSnack();
  Motion::instance()->setAnimationsAllowed(animations);
}

}  // namespace
