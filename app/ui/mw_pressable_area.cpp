/*
 * Turns pointer, key and accessibility input on an item into one tapped signal and a set of
 * interaction flags. Event handlers change the hover and press flags through setters that signal
 * only real changes, while focus and enabled state are read live and announced from the focus and
 * item-change hooks. Layout is separate: content size and minimums give the implicit size, and the
 * actual size then places the content. In a mutually exclusive group, arrow keys move focus among
 * the members found in the nearest shared container.
 */
#include "ui/mw_pressable_area.h"

// Qt's private headers still say `emit`, which the app's QT_NO_KEYWORDS
// turns off.
#ifndef emit
#define emit
#define MW_PRESSABLE_EMIT
#endif
#include <private/qaccessiblequickitem_p.h>
#ifdef MW_PRESSABLE_EMIT
#undef emit
#undef MW_PRESSABLE_EMIT
#endif
#include <QAccessible>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "ui/focus_follow.h"
#include "ui/focus_highlight.h"
#include "ui/focus_ring_layer.h"
#include "ui/haptics.h"
#include "ui/interaction_states.h"

namespace {

// Qt's own interface of an item never reports it disabled, whatever its
// `enabled`; a pressable without an action does, so a screen reader says it
// cannot be used.
class PressableAccessible : public QAccessibleQuickItem {
 public:
  using QAccessibleQuickItem::QAccessibleQuickItem;
  // Starts from Qt's state and only corrects the disabled case. Focusable is cleared too, matching
  // updateEnabled(), which takes a disabled control out of the Tab order.
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleQuickItem::state();
    if (!item()->isEnabled()) {
      state.disabled = true;
      state.focusable = false;
    }
    return state;
  }
};

// Returning null for other objects passes the request on to the factories installed earlier, so
// the rest of the scene keeps its usual interfaces.
QAccessibleInterface* pressableAccessible(const QString&, QObject* object) {
  if (auto* area = qobject_cast<MwPressableArea*>(object)) return new PressableAccessible(area);
  return nullptr;
}

}  // namespace

MwPressableArea::MwPressableArea(QQuickItem* parent) : QQuickItem(parent) {
  // After Qt Quick's own factory, which the first `import QtQuick` puts in
  // place: the factory put in last is asked first.
  static const bool installed = [] {
    // The static initialiser runs once per process, with the first control created; later controls
    // do not add the factory again.
    QAccessible::installFactory(pressableAccessible);
    return true;
  }();
  Q_UNUSED(installed);
  setAcceptHoverEvents(true);
  setAcceptedMouseButtons(Qt::LeftButton);
  setAcceptTouchEvents(false);  // touches arrive as synthesised mouse events
  setActiveFocusOnTab(true);
  setCursor(QCursor(Qt::PointingHandCursor));
  if (QCoreApplication::instance() != nullptr) {
    // focused() depends on the app-wide keyboard mode as well as on this item, so a change of that
    // mode must re-announce the states or bindings would keep a stale ring.
    connect(FocusHighlight::instance(), &FocusHighlight::changed, this,
            &MwPressableArea::statesChanged);
    // Wherever there are controls, the scroll areas follow the focus.
    FocusFollow::instance();
  }
}

QQmlListProperty<QObject> MwPressableArea::content() {
  // The last argument is the clear function. It is null, so QML can append to the list and read it
  // but not empty it.
  return QQmlListProperty<QObject>(this, nullptr, &MwPressableArea::appendContent,
                                   &MwPressableArea::contentCount, &MwPressableArea::contentAt,
                                   nullptr);
}

void MwPressableArea::appendContent(QQmlListProperty<QObject>* list, QObject* object) {
  auto* self = static_cast<MwPressableArea*>(list->object);
  // Each object is recorded, visual or not, so that the count and index functions report exactly
  // what QML declared.
  self->children_.append(object);
  if (auto* item = qobject_cast<QQuickItem*>(object)) {
    if (self->content_ == nullptr) {
      self->setContentItem(item);
    } else {
      item->setParentItem(self);
    }
  } else if (object->parent() == nullptr) {
    // Only an object without a parent is adopted; one that already has an owner keeps it.
    object->setParent(self);
  }
}

qsizetype MwPressableArea::contentCount(QQmlListProperty<QObject>* list) {
  return static_cast<MwPressableArea*>(list->object)->children_.size();
}

QObject* MwPressableArea::contentAt(QQmlListProperty<QObject>* list, qsizetype index) {
  return static_cast<MwPressableArea*>(list->object)->children_.value(index);
}

void MwPressableArea::setContentItem(QQuickItem* item) {
  if (content_ == item) return;
  // Without this, size changes of the former content would go on triggering the layout of the new
  // one.
  if (content_) disconnect(content_, nullptr, this, nullptr);
  content_ = item;
  if (item) {
    item->setParentItem(this);
    connect(item, &QQuickItem::implicitWidthChanged, this, &MwPressableArea::relayout);
    connect(item, &QQuickItem::implicitHeightChanged, this, &MwPressableArea::relayout);
  }
  relayout();
  Q_EMIT layoutChanged();
}

void MwPressableArea::setMinimumWidth(double w) {
  if (minWidth_ == w) return;
  minWidth_ = w;
  relayout();
  Q_EMIT layoutChanged();
}

void MwPressableArea::setMinimumHeight(double h) {
  if (minHeight_ == h) return;
  minHeight_ = h;
  relayout();
  Q_EMIT layoutChanged();
}

void MwPressableArea::setAlignStart(bool start) {
  if (alignStart_ == start) return;
  alignStart_ = start;
  relayout();
  Q_EMIT layoutChanged();
}

void MwPressableArea::setFillWidth(bool fill) {
  if (fillWidth_ == fill) return;
  fillWidth_ = fill;
  relayout();
  Q_EMIT layoutChanged();
}

void MwPressableArea::setRtl(bool rtl) {
  if (rtl_ == rtl) return;
  rtl_ = rtl;
  relayout();
  Q_EMIT layoutChanged();
}

void MwPressableArea::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  Q_EMIT statesChanged();
}

void MwPressableArea::setChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  Q_EMIT statesChanged();
}

void MwPressableArea::setToggled(bool toggled) {
  if (toggled_ == toggled) return;
  toggled_ = toggled;
  Q_EMIT statesChanged();
}

// Active focus alone is not enough: after a mouse click the item may hold focus, yet this stays
// false until keyboard mode is on.
bool MwPressableArea::focused() const {
  return isEnabled() && hasActiveFocus() && QCoreApplication::instance() != nullptr &&
         FocusHighlight::instance()->keyboard();
}

// The flags combine freely: a hovered, checked control returns hovered | selected, and a disabled
// one can still be selected.
int MwPressableArea::states() const {
  int s = 0;
  if (hovered_) s |= MwStates::hovered;
  if (pressed_) s |= MwStates::pressed;
  if (focused()) s |= MwStates::focused;
  if (!isEnabled()) s |= MwStates::disabled;
  if (selected_ || checked_ || toggled_) s |= MwStates::selected;
  return s;
}

void MwPressableArea::activate() {
  if (isEnabled()) Q_EMIT tapped();
}

// Sets the implicit size first, because that can change the actual size that the placement below
// reads. With content 30 wide, a minimum of 48 and no explicit width, the item becomes 48 wide and
// the content sits at x = (48 - 30) / 2 = 9. In an item narrower than its content, the content is
// cut to the item's width.
void MwPressableArea::relayout() {
  const double cw = content_ ? content_->implicitWidth() : 0;
  const double ch = content_ ? content_->implicitHeight() : 0;
  setImplicitSize(std::max(cw, minWidth_), std::max(ch, minHeight_));
  if (!content_) return;
  const double w = fillWidth_ ? width() : std::min(cw, width());
  const double h = std::min(ch, height());
  double x = (width() - w) / 2;
  // In right-to-left layout the start edge is the right one: width 100 and content 30 give x = 70.
  // With fillWidth, w equals the width and x is 0 either way.
  if (alignStart_) x = rtl_ ? width() - w : 0;
  content_->setSize(QSizeF(w, h));
  content_->setPosition(QPointF(x, (height() - h) / 2));
}

void MwPressableArea::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  // A mere move leaves the content's place inside the item unchanged, so only a new size needs a
  // layout.
  if (newGeometry.size() != oldGeometry.size()) relayout();
}

void MwPressableArea::setHovered(bool on) {
  if (hovered_ == on) return;
  hovered_ = on;
  Q_EMIT statesChanged();
}

void MwPressableArea::setPressed(bool on) {
  if (pressed_ == on) return;
  pressed_ = on;
  Q_EMIT statesChanged();
}

void MwPressableArea::hoverEnterEvent(QHoverEvent*) {
  setHovered(isEnabled());
}
void MwPressableArea::hoverLeaveEvent(QHoverEvent*) {
  setHovered(false);
}

void MwPressableArea::mousePressEvent(QMouseEvent* event) {
  if (!isEnabled()) {
    event->ignore();
    return;
  }
  event->accept();
  setPressed(true);
}

void MwPressableArea::mouseReleaseEvent(QMouseEvent* event) {
  // Must be read before setPressed(false) clears it. A press whose grab was lost, or that was
  // cancelled by disabling or hiding, therefore gives no tap, and neither does a release outside
  // the item.
  const bool wasPressed = pressed_;
  setPressed(false);
  event->accept();
  if (wasPressed && isEnabled() && contains(event->position())) {
    mw::ui::selectionClick();
    Q_EMIT tapped();
  }
}

// Reached when another item, such as a scrolling view, takes over the mouse: the press ends
// without a tap.
void MwPressableArea::mouseUngrabEvent() {
  setPressed(false);
}

void MwPressableArea::touchEvent(QTouchEvent* event) {
  // Ignoring the touch lets Qt synthesise the mouse events that the press and release handlers
  // use; accepting it would suppress them.
  event->ignore();
}

void MwPressableArea::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Auto-repeat is excluded so that holding Enter or Space activates once. Arrow keys below do
  // repeat, so holding one walks through the group.
  if (isEnabled() && !event->isAutoRepeat() &&
      (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
    event->accept();
    Q_EMIT tapped();
    return;
  }
  // The keypad flag is masked out because some platforms set it on ordinary arrow keys. Arrows
  // with Ctrl, Shift or Alt are left to others.
  if (isEnabled() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
      moveInGroup(key)) {
    event->accept();
    return;
  }
  event->ignore();
}

namespace {

bool inGroup(const QQuickItem* item) {
  return item->property("inMutuallyExclusiveGroup").toBool();
}

// The group's members below `item` that can take focus, in the order Tab
// reaches them; a control's own content is not searched.
void collectMembers(QQuickItem* item, QList<MwPressableArea*>& members) {
  for (QQuickItem* child : item->childItems()) {
    // isVisible() and isEnabled() include the ancestors' state, so skipping a child here rightly
    // drops its whole subtree.
    if (!child->isVisible() || !child->isEnabled()) continue;
    if (auto* area = qobject_cast<MwPressableArea*>(child)) {
      if (inGroup(area)) members.append(area);
      continue;
    }
    collectMembers(child, members);
  }
}

}  // namespace

bool MwPressableArea::moveInGroup(int key) {
  int step = 0;
  if (key == Qt::Key_Up) step = -1;
  if (key == Qt::Key_Down) step = 1;
  // A row of segments reads from the right in right-to-left text.
  if (key == Qt::Key_Left) step = rtl_ ? 1 : -1;
  if (key == Qt::Key_Right) step = rtl_ ? -1 : 1;
  if (step == 0 || !inGroup(this)) return false;
  // The group is what the nearest container holding other members holds:
  // a segmented control's row, a list of radio rows.
  QList<MwPressableArea*> members;
  QQuickItem* container = parentItem();
  // Looks at no more than four ancestors, so a lone member does not end up searching the whole
  // window. The list is cleared at each level because the wider search finds the inner members
  // again.
  for (int level = 0; container != nullptr && level < 4; ++level) {
    members.clear();
    collectMembers(container, members);
    if (members.size() > 1) break;
    container = container->parentItem();
  }
  const qsizetype at = members.indexOf(this);
  if (members.size() < 2 || at < 0) return false;
  const qsizetype n = members.size();
  // Wraps at both ends. Adding n keeps the index from going negative, since % keeps the sign in
  // C++: for three members, Up from index 0 gives (0 - 1 + 3) % 3 = 2, and Down from 2 gives 0.
  MwPressableArea* next = members[(at + step + n) % n];
  // Moving by keys shows the ring, as Tab does.
  if (QCoreApplication::instance() != nullptr) FocusHighlight::instance()->showKeyboard();
  next->forceActiveFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void MwPressableArea::focusInEvent(QFocusEvent* event) {
  QQuickItem::focusInEvent(event);
  // Emitted after the base handler; focus has no setter of its own here, so this is what tells
  // bindings to read focused() again.
  Q_EMIT statesChanged();
}

void MwPressableArea::focusOutEvent(QFocusEvent* event) {
  QQuickItem::focusOutEvent(event);
  Q_EMIT statesChanged();
}

void MwPressableArea::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change == ItemEnabledHasChanged) updateEnabled();
  // The window is null when the item leaves a scene, and there is then no layer to ask for.
  if (change == ItemSceneChange && value.window != nullptr) FocusRingLayer::of(value.window);
  // A hidden control gets no hover leave: it is no longer under the pointer.
  if (change == ItemVisibleHasChanged && !isVisible()) {
    setHovered(false);
    setPressed(false);
  }
}

void MwPressableArea::updateEnabled() {
  const bool on = isEnabled();
  setActiveFocusOnTab(on);
  setCursor(QCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor));
  if (!on) {
    // Written directly instead of through the setters, so that one statesChanged at the end covers
    // the flags and the disabled state together.
    hovered_ = false;
    pressed_ = false;
    if (hasActiveFocus()) setFocus(false);
  }
  Q_EMIT statesChanged();
}
