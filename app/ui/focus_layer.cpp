#include "focus_layer.h"

#include <private/qquickitem_p.h>

#include <QKeyEvent>
#include <QQuickWindow>

namespace {

void collectTabStops(QQuickItem* item, QList<QQuickItem*>& stops) {
  for (QQuickItem* child : item->childItems()) {
    if (!child->isVisible() || !child->isEnabled()) continue;
    if (child->activeFocusOnTab()) stops.append(child);
    collectTabStops(child, stops);
  }
}

}  // namespace

FocusLayer::FocusLayer(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemIsFocusScope);
  // Qt's own focus chain (nextItemInFocusChain) wraps inside it too.
  QQuickItemPrivate::get(this)->isTabFence = true;
}

FocusLayer::~FocusLayer() {
  watch(nullptr);
}

void FocusLayer::setFocusLayer(bool on) {
  if (focusLayer_ == on) return;
  focusLayer_ = on;
  QQuickItemPrivate::get(this)->isTabFence = on;
  Q_EMIT focusLayerChanged();
}

void FocusLayer::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change == ItemSceneChange) watch(value.window);
}

void FocusLayer::watch(QQuickWindow* window) {
  if (watched_ == window) return;
  if (watched_) watched_->removeEventFilter(this);
  watched_ = window;
  if (watched_) watched_->installEventFilter(this);
}

// Qt moves the focus from the first item of the key's way up that takes
// Tab focus, or from the window's root when none does (a dialog whose
// focus rests on itself): either walk may leave the layer. The window's
// key comes here first.
bool FocusLayer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !focusLayer_ || !isVisible() || !watched_)
    return QQuickItem::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  const bool back = key->key() == Qt::Key_Backtab ||
                    (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
  if (!back && key->key() != Qt::Key_Tab) return false;
  QQuickItem* focused = watched_->activeFocusItem();
  if (focused == nullptr || (focused != this && !isAncestorOf(focused))) return false;

  QList<QQuickItem*> stops;
  collectTabStops(this, stops);
  if (stops.isEmpty()) return true;  // nothing to go to, and nothing behind
  qsizetype at = -1;
  for (qsizetype i = 0; i < stops.size(); ++i)
    if (stops[i] == focused || stops[i]->isAncestorOf(focused)) at = i;
  const qsizetype n = stops.size();
  const qsizetype next = at < 0 ? (back ? n - 1 : 0) : (at + (back ? n - 1 : 1)) % n;
  stops[next]->forceActiveFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
  return true;
}
