#include <gtest/gtest.h>

#include <private/qquickitem_p.h>

#include <QImage>
#include <QTest>

#include "quick_harness.h"
#include "ui/focus_highlight.h"
#include "ui/interaction_states.h"
#include "ui/mw_palette.h"
#include "wait_for.h"

namespace {

QQuickItem* layerOf(QuickHarness& h) {
  return h.window()->contentItem()->findChild<QQuickItem*>("focusRingLayer");
}

QRectF sceneRect(const QQuickItem* item) {
  return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Whether the pixel is the ring's colour (cyan at 0.9 over the page).
bool ringAt(const QImage& frame, QPointF at) {
  const QColor c = frame.pixelColor(at.toPoint());
  return c.blue() > 180 && c.green() > 160 && c.red() < 90;
}

class FocusRing : public ::testing::Test {
 protected:
  void TearDown() override { FocusHighlight::instance()->reset(); }
};

// The ring goes round the box outside the control: a clipping list does not
// cut it at the list's edge, and a neighbour drawn after the control (a
// scroll bar) does not cover it.
TEST_F(FocusRing, IsDrawnWholeOverTheClipAndTheNeighbours) {
  QuickHarness h({400, 240});
  ASSERT_TRUE(h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Rectangle {
      color: "#070B14"
      Item {
        x: 40; y: 40; width: 200; height: 120; clip: true
        MwButton { objectName: "button"; label: "Invite"; kind: ButtonKind.Outline }
      }
      Rectangle { objectName: "bar"; x: 44; y: 30; width: 8; height: 80; color: "#2A3756" }
    })"));
  ASSERT_TRUE(mwtest::waitFor([&] { return h.laidOut(); }));
  QTest::keyClick(h.window(), Qt::Key_Tab);
  QQuickItem* button = h.find("button");
  ASSERT_TRUE(button->hasActiveFocus());
  QQuickItem* layer = layerOf(h);
  ASSERT_NE(layer, nullptr);
  ASSERT_TRUE(mwtest::waitFor([&] { return layer->isVisible(); }));

  auto* ring = layer->findChild<QQuickItem*>("focusRing");
  const QRectF box = sceneRect(button->findChild<QQuickItem*>("buttonBox"));
  EXPECT_EQ(sceneRect(ring), box.adjusted(-2, -2, 2, 2));
  EXPECT_TRUE(sceneRect(layer).contains(sceneRect(ring)));

  const QImage frame = h.window()->grabWindow();
  const double mid = box.center().y();
  EXPECT_TRUE(ringAt(frame, {box.left() - 1, mid})) << "left of the clip";
  EXPECT_TRUE(ringAt(frame, {box.center().x(), box.top() - 1})) << "above the clip";
  EXPECT_TRUE(ringAt(frame, {48, box.top() - 1})) << "over the neighbour";
  EXPECT_TRUE(ringAt(frame, {box.right() + 1, mid}));

  // A pointer press hides it; the focus stays.
  QTest::mouseClick(h.window(), Qt::LeftButton, {}, QPoint(380, 220));
  EXPECT_TRUE(button->hasActiveFocus());
  EXPECT_FALSE(layer->isVisible());
}

// A control with no ring of its own gets one round its content, with the
// content's corners, which the content's own clip does not cut; scrolled out
// of its list, it shows no ring over what stands beside the list.
TEST_F(FocusRing, FollowsTheVisiblePartAndFallsBackToTheContent) {
  QuickHarness h({400, 300});
  ASSERT_TRUE(h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Item {
      Flickable {
        objectName: "list"
        x: 20; y: 100; width: 300; height: 100; clip: true
        contentHeight: 400
        MwPressable {
          objectName: "chip"; y: 10; button: true; semanticsLabel: "Chip"
          // Clipping its own content, as a table row does.
          Rectangle { objectName: "chipBox"; implicitWidth: 90; implicitHeight: 34; radius: 17
                      color: "#131C30"; border.width: 1; border.color: "#1F2A44"; clip: true }
        }
      }
    })"));
  ASSERT_TRUE(mwtest::waitFor([&] { return h.laidOut(); }));
  QTest::keyClick(h.window(), Qt::Key_Tab);
  QQuickItem* chip = h.find("chip");
  ASSERT_TRUE(chip->hasActiveFocus());
  QQuickItem* layer = layerOf(h);
  ASSERT_TRUE(mwtest::waitFor([&] { return layer->isVisible(); }));
  auto* ring = layer->findChild<QQuickItem*>("focusRing");
  EXPECT_EQ(sceneRect(ring), sceneRect(h.find("chipBox")).adjusted(-2, -2, 2, 2));
  EXPECT_EQ(ring->property("radius").toDouble(), 19);

  // Scrolled away: the ring moves with it and goes when nothing is left.
  h.find("list")->setProperty("contentY", 30);
  EXPECT_TRUE(mwtest::waitFor(
      [&] { return sceneRect(ring) == sceneRect(h.find("chipBox")).adjusted(-2, -2, 2, 2); }));
  EXPECT_EQ(sceneRect(layer).top(), 98);
  h.find("list")->setProperty("contentY", 200);
  EXPECT_TRUE(mwtest::waitFor([&] { return !layer->isVisible(); }));
}

// The ring is placed again at every frame while it shows: placed where it
// already stands, it must ask for no frame of its own, or a shown focus
// redraws the window without end.
TEST_F(FocusRing, PlacedAgainUnchangedAsksForNoFrame) {
  QuickHarness h({400, 240});
  ASSERT_TRUE(h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Rectangle {
      color: "#070B14"
      MwButton { x: 40; y: 40; objectName: "button"; label: "Invite"; kind: ButtonKind.Outline }
    })"));
  ASSERT_TRUE(mwtest::waitFor([&] { return h.laidOut(); }));
  QTest::keyClick(h.window(), Qt::Key_Tab);
  QQuickItem* layer = layerOf(h);
  ASSERT_NE(layer, nullptr);
  ASSERT_TRUE(mwtest::waitFor([&] { return layer->isVisible(); }));
  auto* ring = layer->findChild<QQuickItem*>("focusRing");
  h.window()->grabWindow();  // a frame takes every change so far
  ASSERT_EQ(QQuickItemPrivate::get(ring)->dirtyAttributes, 0u);

  Q_EMIT h.window()->afterAnimating();
  EXPECT_EQ(QQuickItemPrivate::get(ring)->dirtyAttributes, 0u)
      << QQuickItemPrivate::get(ring)->dirtyToString().toStdString();
  EXPECT_EQ(QQuickItemPrivate::get(layer)->dirtyAttributes, 0u)
      << QQuickItemPrivate::get(layer)->dirtyToString().toStdString();
}

}  // namespace
