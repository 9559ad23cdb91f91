#include "focus_follow.h"

#include <private/qquickitem_p.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

#include "ui/focus_highlight.h"

namespace {

bool isFlickable(const QObject* object) {
  return object->inherits("QQuickFlickable");
}

// A line of text and its spacing, as an arrow key scrolls it.
constexpr double kLine = 40;

// A Flickable's extent along one axis, in its content's coordinates.
struct Axis {
  const char* position;  // contentX / contentY
  double origin;         // the first position
  double last;           // the last position
  double view;           // the visible length
};

Axis axisOf(const QQuickItem* flickable, bool vertical) {
  const auto num = [flickable](const char* name) { return flickable->property(name).toDouble(); };
  if (vertical) {
    const double first = num("originY") - num("topMargin");
    const double length = num("contentHeight") + num("topMargin") + num("bottomMargin");
    return {"contentY", first, first + std::max(0.0, length - flickable->height()),
            flickable->height()};
  }
  const double first = num("originX") - num("leftMargin");
  const double length = num("contentWidth") + num("leftMargin") + num("rightMargin");
  return {"contentX", first, first + std::max(0.0, length - flickable->width()),
          flickable->width()};
}

// The position that shows [from, to] with the margin where there is room,
// moving as little as it can; its start when it is longer than the view.
double shown(double at, double from, double to, double view) {
  const double margin = std::min(FocusFollow::kMargin, std::max(0.0, (view - (to - from)) / 2));
  if (to - from + 2 * margin > view || from - margin < at) return from - margin;
  if (to + margin > at + view) return to + margin - view;
  return at;
}

void scrollTo(QQuickItem* flickable, const Axis& axis, double position) {
  position = std::clamp(position, axis.origin, axis.last);
  if (position != flickable->property(axis.position).toDouble())
    flickable->setProperty(axis.position, position);
}

// The Tab stops of `item` and what it holds, in the focus chain's order.
void collectStops(QQuickItem* item, QList<QQuickItem*>& stops) {
  if (!item->isVisible() || !item->isEnabled() || QQuickItemPrivate::get(item)->culled) return;
  if (item->activeFocusOnTab()) stops.append(item);
  for (QQuickItem* child : item->childItems()) collectStops(child, stops);
}

QList<QQuickItem*> stopsOf(QQuickItem* item) {
  QList<QQuickItem*> stops;
  if (item != nullptr) collectStops(item, stops);
  return stops;
}

QQuickItem* itemAt(QQuickItem* list, int index) {
  QQuickItem* item = nullptr;
  QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item),
                            Q_ARG(int, index));
  return item;
}

// ListView.Contain: as little scrolling as shows the row.
constexpr int kContain = 4;

QQuickItem* builtRow(QQuickItem* list, int index) {
  QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, kContain));
  return itemAt(list, index);
}

QQuickItem* lastDescendant(QQuickItem* item) {
  while (!item->childItems().isEmpty()) item = item->childItems().constLast();
  return item;
}

QRectF sceneBox(const QQuickItem* item) {
  return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

bool isField(const QQuickItem* item) {
  return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

// The Tab stop after (or before) `from` in the chain that stands on the
// next line down (or up) inside `content`, the line's first; none at the
// end.
QQuickItem* stopOnNextLine(QQuickItem* content, QQuickItem* from, bool down) {
  const QRectF here = sceneBox(from);
  QQuickItem* found = nullptr;
  QQuickItem* at = from;
  for (int guard = 0; guard < 500; ++guard) {
    at = QQuickItemPrivate::nextPrevItemInTabFocusChain(at, down);
    if (at == nullptr || at == from || !content->isAncestorOf(at)) break;
    const QRectF box = sceneBox(at);
    if (found == nullptr) {
      if (down ? box.top() >= here.bottom() - 1 : box.bottom() <= here.top() + 1) found = at;
      if (found && down) break;
      continue;
    }
    // Going up, the line's first stop is the last one met on it.
    const QRectF line = sceneBox(found);
    if (box.bottom() <= line.top() + 1 || box.top() >= line.bottom() - 1) break;
    found = at;
  }
  return found;
}

}  // namespace

FocusFollow* FocusFollow::instance() {
  static FocusFollow* follow = [] {
    auto* f = new FocusFollow(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(f);
    return f;
  }();
  return follow;
}

void FocusFollow::reveal(QQuickItem* item) {
  if (item == nullptr) return;
  for (QQuickItem* at = item->parentItem(); at != nullptr; at = at->parentItem()) {
    if (!isFlickable(at)) continue;
    auto* content = at->property("contentItem").value<QQuickItem*>();
    if (content == nullptr || !content->isAncestorOf(item)) continue;
    // Where the item stands now: an inner area has moved it already.
    const QRectF box = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
    for (const bool vertical : {true, false}) {
      const Axis axis = axisOf(at, vertical);
      if (axis.last <= axis.origin) continue;
      const double now = at->property(axis.position).toDouble();
      const double from = vertical ? box.top() : box.left();
      const double to = vertical ? box.bottom() : box.right();
      scrollTo(at, axis, shown(now, from, to, axis.view));
    }
  }
}

void FocusFollow::keepClear(QQuickItem* item, QQuickItem* cover) {
  if (item == nullptr || cover == nullptr || !cover->isVisible()) return;
  const auto sceneRect = [](const QQuickItem* i) {
    return i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
  };
  const QRectF over = sceneRect(cover);
  for (QQuickItem* at = item->parentItem(); at != nullptr; at = at->parentItem()) {
    if (!isFlickable(at)) continue;
    const QRectF box = sceneRect(item);
    // Only what the cover hides: the item must share its columns and
    // reach below its top.
    if (box.right() <= over.left() || box.left() >= over.right()) return;
    const double below = box.bottom() + kMargin - over.top();
    if (below <= 0 || box.top() >= over.bottom()) return;
    const Axis axis = axisOf(at, true);
    if (axis.last <= axis.origin) continue;
    scrollTo(at, axis, at->property(axis.position).toDouble() + below);
  }
}

bool FocusFollow::scrollByKey(QQuickItem* flickable, const QKeyEvent* key, bool lines) {
  const Axis axis = axisOf(flickable, true);
  if (axis.last <= axis.origin) return false;
  const double now = flickable->property(axis.position).toDouble();
  // A page less a little, so a line at the edge stays in sight.
  const double page = std::max(1.0, axis.view - 2 * kMargin);
  switch (key->key()) {
    case Qt::Key_PageUp:
      scrollTo(flickable, axis, now - page);
      return true;
    case Qt::Key_PageDown:
    case Qt::Key_Space:
      scrollTo(flickable, axis, now + page);
      return true;
    case Qt::Key_Home:
      scrollTo(flickable, axis, axis.origin);
      return true;
    case Qt::Key_End:
      scrollTo(flickable, axis, axis.last);
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (!lines) return false;
      scrollTo(flickable, axis, now + (key->key() == Qt::Key_Up ? -kLine : kLine));
      return true;
    default:
      return false;
  }
}

namespace {

// The list view whose content holds `item`, and the part of it (its header,
// a row or its footer) that does; no list when there is none.
std::pair<QQuickItem*, QQuickItem*> listOf(QQuickItem* item) {
  for (QQuickItem* at = item; at != nullptr; at = at->parentItem()) {
    QQuickItem* content = at->parentItem();
    QQuickItem* view = content != nullptr ? content->parentItem() : nullptr;
    if (view != nullptr && view->inherits("QQuickListView") &&
        view->property("contentItem").value<QQuickItem*>() == content)
      return {view, at};
  }
  return {nullptr, nullptr};
}

// Focuses the first (or last) stop of the list's parts after (or before)
// `index` in the model's order: -1 the header, count the footer.
// `rowStart`: each part's first stop, whichever way the focus goes.
bool focusInList(QQuickItem* list, int index, bool forward, bool rowStart = false) {
  auto* header = list->property("headerItem").value<QQuickItem*>();
  auto* footer = list->property("footerItem").value<QQuickItem*>();
  const int count = list->property("count").toInt();
  const Qt::FocusReason reason = forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
  for (int next = index + (forward ? 1 : -1); next >= -1 && next <= count;
       next += forward ? 1 : -1) {
    QQuickItem* item = next == -1 ? header : next == count ? footer : builtRow(list, next);
    const QList<QQuickItem*> stops = stopsOf(item);
    if (stops.isEmpty()) continue;
    (forward || rowStart ? stops.constFirst() : stops.constLast())->forceActiveFocus(reason);
    return true;
  }
  return false;
}

}  // namespace

bool FocusFollow::moveByLine(QQuickItem* flickable, bool down) {
  QQuickWindow* window = flickable->window();
  QQuickItem* focused = window ? window->activeFocusItem() : nullptr;
  auto* content = flickable->property("contentItem").value<QQuickItem*>();
  if (focused == nullptr || content == nullptr || !content->isAncestorOf(focused) ||
      isField(focused))
    return false;
  const auto [list, part] = listOf(focused);
  // Within a part of the list (its header, a row) line by line; from one
  // part to the next row by row in the model's order, as Tab goes.
  QQuickItem* next = stopOnNextLine(list == flickable ? part : content, focused, down);
  if (next != nullptr)
    next->forceActiveFocus(down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  else if (list != flickable || !tabInList(focused, down, true))
    return false;
  FocusHighlight::instance()->showKeyboard();
  return true;
}

void FocusFollow::keepFocusInView(QQuickItem* flickable, bool down) {
  QQuickWindow* window = flickable->window();
  QQuickItem* focused = window ? window->activeFocusItem() : nullptr;
  auto* content = flickable->property("contentItem").value<QQuickItem*>();
  if (focused == nullptr || content == nullptr || !content->isAncestorOf(focused)) return;
  // The rows now in view are built first.
  if (flickable->inherits("QQuickItemView")) QMetaObject::invokeMethod(flickable, "forceLayout");
  const QRectF view = sceneBox(flickable);
  if (view.intersects(sceneBox(focused))) return;
  QQuickItem* chosen = nullptr;
  for (QQuickItem* stop : stopsOf(content)) {
    const QRectF box = sceneBox(stop);
    if (!view.contains(box)) continue;
    if (chosen == nullptr ||
        (down ? box.top() > sceneBox(chosen).top() : box.top() < sceneBox(chosen).top()))
      chosen = stop;
  }
  if (chosen) chosen->forceActiveFocus(down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool FocusFollow::enterList(QQuickItem* focused, bool forward) {
  // Qt's chain enters a list at whichever row it built first; Tab enters at
  // the list's start and Shift+Tab at its end, in the model's order.
  QQuickItem* next = QQuickItemPrivate::nextPrevItemInTabFocusChain(focused, forward);
  if (next == nullptr) return false;
  QQuickItem* list = listOf(next).first;
  if (list == nullptr || list->isAncestorOf(focused)) return false;
  const int count = list->property("count").toInt();
  return focusInList(list, forward ? -2 : count + 1, forward);
}

bool FocusFollow::tabInList(QQuickItem* focused, bool forward, bool byRow) {
  // The part of the nearest list view that holds the focus: its header, a
  // row or its footer.
  const auto [list, part] = listOf(focused);
  if (list == nullptr) return false;
  auto* header = list->property("headerItem").value<QQuickItem*>();
  auto* footer = list->property("footerItem").value<QQuickItem*>();
  const int count = list->property("count").toInt();
  // -1 the header, count the footer, a row its index.
  int index = -2;
  if (part == header) {
    index = -1;
  } else if (part == footer) {
    index = count;
  } else {
    for (int i = 0; i < count && index == -2; ++i)
      if (itemAt(list, i) == part) index = i;
  }
  if (index == -2) return false;
  const QList<QQuickItem*> here = stopsOf(part);
  qsizetype at = -1;
  for (qsizetype i = 0; i < here.size(); ++i)
    if (here[i] == focused || here[i]->isAncestorOf(focused)) at = i;
  if (at < 0) return false;
  if (byRow) return focusInList(list, index, forward, true);
  // Within the part Qt's own chain is right.
  if (forward ? at + 1 < here.size() : at > 0) return false;

  if (focusInList(list, index, forward)) return true;
  const Qt::FocusReason reason = forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
  // Out of the list, to what stands after (or before) it.
  QQuickItem* out = QQuickItemPrivate::nextPrevItemInTabFocusChain(
      forward ? lastDescendant(list) : list, forward);
  if (out == nullptr || list->isAncestorOf(out)) return false;
  out->forceActiveFocus(reason);
  return true;
}

bool FocusFollow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn: {
      // A press shows what it pressed already; a key, a window coming
      // back or a focus set by the app may land anywhere.
      auto* item = qobject_cast<QQuickItem*>(watched);
      if (item != nullptr && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason &&
          item->hasActiveFocus())
        reveal(item);
      break;
    }
    case QEvent::KeyPress: {
      // The key goes up from the focused control until one takes it; here
      // it has reached a scroll area that no control inside it took it in.
      const auto* key = static_cast<QKeyEvent*>(event);
      auto* item = qobject_cast<QQuickItem*>(watched);
      if (item == nullptr) break;
      const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
      if (item->window() != nullptr && item->window()->activeFocusItem() == item &&
          !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        const bool back = key->key() == Qt::Key_Backtab ||
                          (key->key() == Qt::Key_Tab && (mods & Qt::ShiftModifier));
        if ((back || key->key() == Qt::Key_Tab) &&
            (tabInList(item, !back) || enterList(item, !back)))
          return true;
      }
      if (isFlickable(watched) && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto* flickable = static_cast<QQuickItem*>(watched);
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
            moveByLine(flickable, key->key() == Qt::Key_Down))
          return true;
        if (scrollByKey(flickable, key)) {
          keepFocusInView(flickable, key->key() == Qt::Key_PageDown ||
                                         key->key() == Qt::Key_Space || key->key() == Qt::Key_End);
          return true;
        }
      }
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
