#pragma once

#include <QPointer>
#include <QQuickItem>

class QQuickRectangle;
class MwPressableArea;

// The window's one keyboard focus ring, drawn above everything else in the
// window around the focused control's box: a ring drawn beside the control
// would be cut by the control's own clip, by a scrolling list's or a
// dialog's clip, and covered by a neighbour or a scroll bar drawn after it.
// A control names its box with an `MwFocusRing` (its target and colours),
// which then does not draw itself; without one the ring goes round the
// control's content. Each window gets
// its layer when its first pressable enters it.
class FocusRingLayer : public QQuickItem {
  Q_OBJECT

 public:
  static FocusRingLayer* of(QQuickWindow* window);

  // The ring as drawn now (invisible while no control shows focus), for
  // tests.
  QQuickRectangle* ring() const { return ring_; }

 private:
  explicit FocusRingLayer(QQuickWindow* window);

  // The control has the focus and the keyboard is in use.
  bool shows() const;
  // The focused control, or its focus state, changed.
  void follow();
  // Puts the ring round the box where it stands in this frame.
  void place();
  void hide();
  void mark(bool drawnAbove);

  QPointer<QQuickWindow> window_;
  QQuickRectangle* ring_ = nullptr;
  // A pressable, or a scroll area that Tab stops at.
  QPointer<QQuickItem> control_;
  QPointer<QQuickItem> target_;
  // The control's MwFocusRings; the first gives the box and colours.
  QList<QPointer<QQuickItem>> declarations_;
  QMetaObject::Connection frames_;
};
