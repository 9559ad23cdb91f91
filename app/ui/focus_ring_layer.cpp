#include "ui/focus_ring_layer.h"

#include <private/qquickrectangle_p.h>

#include <QQuickWindow>

#include "ui/focus_highlight.h"
#include "ui/interaction_states.h"
#include "ui/mw_pressable_area.h"
#include "ui/mw_theme.h"

namespace {

// Above the popups' overlay (z 1000001), so a focused menu entry has its
// ring too.
constexpr double kLayerZ = 2000000;

// The control's MwFocusRings, nearest first, not those of a control it
// holds: the layer draws the first and keeps the others from drawing, so
// the control shows one ring.
QList<QQuickItem*> declarationsOf(QQuickItem* control) {
  QList<QQuickItem*> found;
  QList<QQuickItem*> level = control->childItems();
  while (!level.isEmpty()) {
    QList<QQuickItem*> next;
    for (QQuickItem* item : level) {
      if (qobject_cast<MwPressableArea*>(item)) continue;
      if (item->property("focusRingColor").isValid()) found.append(item);
      next += item->childItems();
    }
    level = next;
  }
  return found;
}

// A focused item whose ring the layer draws: a pressable, or a scroll
// area that Tab stops at (the licences' text) and names its box with an
// MwFocusRing.
bool isStop(QQuickItem* item) {
  if (item == nullptr) return false;
  if (qobject_cast<MwPressableArea*>(item)) return true;
  return item->activeFocusOnTab() && !declarationsOf(item).isEmpty();
}

QRectF sceneRect(const QQuickItem* item) {
  return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

}  // namespace

FocusRingLayer* FocusRingLayer::of(QQuickWindow* window) {
  if (window == nullptr) return nullptr;
  QQuickItem* content = window->contentItem();
  if (auto* layer = content->findChild<FocusRingLayer*>(QString(), Qt::FindDirectChildrenOnly))
    return layer;
  return new FocusRingLayer(window);
}

FocusRingLayer::FocusRingLayer(QQuickWindow* window)
    : QQuickItem(window->contentItem()), window_(window) {
  setObjectName(QStringLiteral("focusRingLayer"));
  setZ(kLayerZ);
  // Only the part of the ring near a scrolled or clipped control's visible
  // part shows: the layer clips it there.
  setClip(true);
  setVisible(false);
  ring_ = new QQuickRectangle(this);
  ring_->setObjectName(QStringLiteral("focusRing"));
  ring_->setColor(Qt::transparent);
  ring_->setAntialiasing(true);
  // Drawn on purpose over its control's neighbours.
  ring_->setProperty("designedOverlap", true);
  connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusRingLayer::follow);
  connect(FocusHighlight::instance(), &FocusHighlight::changed, this, &FocusRingLayer::follow);
  connect(MwTheme::instance(), &MwTheme::changed, this, &FocusRingLayer::place);
}

bool FocusRingLayer::shows() const {
  if (!control_) return false;
  if (auto* pressable = qobject_cast<MwPressableArea*>(control_.data()))
    return pressable->focused();
  return control_->isEnabled() && control_->hasActiveFocus() &&
         FocusHighlight::instance()->keyboard();
}

void FocusRingLayer::follow() {
  QQuickItem* focused = window_ ? window_->activeFocusItem() : nullptr;
  QQuickItem* control = isStop(focused) ? focused : nullptr;
  if (control != control_) {
    if (control_) disconnect(control_, nullptr, this, nullptr);
    control_ = control;
    // A selected or hovered box may change its fill, and so the ring's gap.
    if (auto* pressable = qobject_cast<MwPressableArea*>(control))
      connect(pressable, &MwPressableArea::statesChanged, this, &FocusRingLayer::place);
    mark(false);
    declarations_.clear();
    if (control_)
      for (QQuickItem* item : declarationsOf(control_)) declarations_.append(item);
    mark(true);
  }
  if (!shows()) {
    hide();
    return;
  }
  if (!frames_)
    frames_ = connect(window_, &QQuickWindow::afterAnimating, this, &FocusRingLayer::place);
  place();
}

void FocusRingLayer::mark(bool drawnAbove) {
  for (const QPointer<QQuickItem>& item : declarations_)
    if (item) item->setProperty("drawnAbove", drawnAbove);
}

void FocusRingLayer::hide() {
  if (frames_) disconnect(frames_);
  frames_ = {};
  setVisible(false);
}

void FocusRingLayer::place() {
  if (!shows()) {
    hide();
    return;
  }
  QQuickItem* declaration = declarations_.isEmpty() ? nullptr : declarations_.first().data();
  auto* pressable = qobject_cast<MwPressableArea*>(control_.data());
  QQuickItem* target = declaration ? declaration->property("target").value<QQuickItem*>()
                       : pressable ? pressable->contentItem()
                                   : nullptr;
  if (target == nullptr) target = control_;
  // A box its control's layout squeezed flat (content sized only by its
  // own width and height): the ring goes round the control.
  QQuickItem* around = target->width() > 0 && target->height() > 0 ? target : control_.data();
  if (!target->isVisible() || around->width() <= 0 || around->height() <= 0) {
    setVisible(false);
    return;
  }

  QColor colour;
  double spread = 0;
  double gap = 0;
  double radius = 0;
  if (declaration && pressable) {
    colour = declaration->property("focusRingColor").value<QColor>();
    spread = declaration->property("focusRingSpread").toDouble();
    gap = declaration->property("focusRingGap").toDouble();
    radius = declaration->property("radius").toDouble();
    if (declaration->property("inset").toBool()) gap = -spread;
  } else {
    // The content's own box: its outline where it has one, else its fill.
    auto* box = qobject_cast<QQuickRectangle*>(target);
    QColor edge = Qt::transparent;
    if (box)
      edge = box->border()->isValid() && box->border()->width() > 0 &&
                     box->border()->color().alpha() > 0
                 ? box->border()->color()
                 : box->color();
    // A scroll area has no states of its own: it is focused, and no more.
    const mw::ui::FocusRing drawing = mw::ui::focusRing(
        MwTheme::instance()->pal(), pressable ? pressable->states() : MwStates::focused, edge);
    colour = drawing.color;
    spread = drawing.spread;
    gap = drawing.gap;
    // A rounded box that is not a rectangle (a dashed outline) says its
    // corners too.
    radius = target->property("radius").toDouble() + gap + spread;
  }
  const double reach = gap + spread;

  QQuickItem* content = window_->contentItem();
  // A control at the window's edge (a phone's tab bar) gets its ring just
  // inside the window, over its own edge, rather than half of one.
  const QRectF box = sceneRect(around).adjusted(-reach, -reach, reach, reach) & sceneRect(content);
  // The ring may stand out of a clipping list or dialog by its own width,
  // so a control at the list's edge keeps its whole ring; what is scrolled
  // away stays hidden.
  QRectF shown = sceneRect(content);
  for (QQuickItem* a = around->parentItem(); a != nullptr; a = a->parentItem())
    if (a->clip()) shown &= sceneRect(a).adjusted(-reach, -reach, reach, reach);
  if (!shown.intersects(box)) {
    setVisible(false);
    return;
  }
  setPosition(shown.topLeft());
  setSize(shown.size());
  ring_->setPosition(box.topLeft() - shown.topLeft());
  ring_->setSize(box.size());
  ring_->setRadius(radius);
  // This runs at every frame while the ring shows, and a pen's setters mark
  // the ring changed even when they keep its value: the frame would ask
  // for the next one.
  QQuickPen* pen = ring_->border();
  if (pen->width() != spread) pen->setWidth(spread);
  if (pen->color() != colour) pen->setColor(colour);
  setVisible(true);
}
