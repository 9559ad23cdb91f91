#include "focus_check.h"

// Qt's private headers still say `emit`, which the app's QT_NO_KEYWORDS
// turns off where this is built into the gallery.
#ifndef emit
#define emit
#define MW_FOCUS_CHECK_EMIT
#endif
#include <private/qquickitem_p.h>
#include <private/qquickwindow_p.h>
#ifdef MW_FOCUS_CHECK_EMIT
#undef emit
#undef MW_FOCUS_CHECK_EMIT
#endif

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "contrast_check.h"
#include "item_report.h"
#include "layout_check.h"

namespace focuscheck {
namespace {

QString nameOf(const QQuickItem* item) {
  if (item == nullptr) return QStringLiteral("nothing");
  QString label = item->property("semanticsLabel").toString();
  if (label.isEmpty()) label = item->property("label").toString();
  if (label.isEmpty()) label = item->property("title").toString();
  return screencheck::reportName(item, item->property("text").toString(), label);
}

bool isRouteFrame(const QQuickItem* item) {
  return item->inherits("RouteFrame");
}

// Routes::Kind::Page: a page is no layer, whatever lies under it.
constexpr int kPageKind = 0;

bool isTopRoute(const QQuickItem* frame) {
  const QObject* stack = frame->property("stack").value<QObject*>();
  if (stack == nullptr) return false;
  const QVariant top = stack->property("topRouteId");
  return top.isValid() && top.toDouble() == frame->property("routeId").toDouble();
}

bool inside(const QQuickItem* layer, const QQuickItem* item) {
  return item != nullptr && (item == layer || layer->isAncestorOf(item));
}

bool isField(const QQuickItem* item) {
  return (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) &&
         !item->property("readOnly").toBool() && item->isEnabled();
}

// Depth first in the order the focus chain takes, over what is shown.
void eachShown(QQuickItem* item, const std::function<bool(QQuickItem*)>& visit) {
  std::function<bool(QQuickItem*)> walk = [&](QQuickItem* at) {
    if (!at->isVisible() || at->opacity() <= 0) return true;
    if (!visit(at)) return false;
    for (QQuickItem* child : at->childItems())
      if (!walk(child)) return false;
    return true;
  };
  walk(item);
}

QQuickItem* firstField(QQuickItem* layer) {
  QQuickItem* found = nullptr;
  eachShown(layer, [&](QQuickItem* item) {
    if (isField(item)) found = item;
    return found == nullptr;
  });
  return found;
}

int tabStops(QQuickItem* layer) {
  int n = 0;
  eachShown(layer, [&](QQuickItem* item) {
    if (item->activeFocusOnTab() && item->isEnabled()) ++n;
    return true;
  });
  return n;
}

QQuickItem* primaryOf(QQuickItem* layer) {
  QQuickItem* found = nullptr;
  eachShown(layer, [&](QQuickItem* item) {
    auto* primary = item->property("primaryAction").value<QQuickItem*>();
    if (primary != nullptr && primary->isVisible() && primary->isEnabled()) found = primary;
    return found == nullptr;
  });
  return found;
}

void key(QQuickWindow* window, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent down(QEvent::KeyPress, code, modifiers);
  QCoreApplication::sendEvent(window, &down);
  QKeyEvent up(QEvent::KeyRelease, code, modifiers);
  QCoreApplication::sendEvent(window, &up);
}

}  // namespace

QQuickItem* topLayer(QQuickWindow* window) {
  QQuickItem* root = window->contentItem();
  QQuickItem* popup = nullptr;
  for (QQuickItem* child : root->childItems()) {
    if (!child->inherits("QQuickOverlay")) continue;
    for (QQuickItem* item : QQuickItemPrivate::get(child)->paintOrderChildItems()) {
      if (!item->isVisible() || !item->inherits("QQuickPopupItem")) continue;
      if (item->parent() && item->parent()->inherits("QQuickToolTip")) continue;
      popup = item;
    }
  }
  if (popup != nullptr) return popup;
  QQuickItem* top = nullptr;
  std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
    if (!item->isVisible() || item->opacity() <= 0) return;
    if (isRouteFrame(item)) {
      // The route stack says which route is on top and what it is; its
      // frame's own flag is what the check is there to test.
      if (isTopRoute(item) && item->property("kind").toInt() != kPageKind) top = item;
    } else if (item->property("focusLayer").toBool()) {
      top = item;
    }
    for (QQuickItem* child : QQuickItemPrivate::get(item)->paintOrderChildItems()) walk(child);
  };
  walk(root);
  return top;
}

namespace {

// The route on top of the stack, whatever its kind: a pushed page is no
// layer, but closing it gives the focus back too.
QQuickItem* topRoute(QQuickWindow* window) {
  QQuickItem* top = nullptr;
  std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
    if (!item->isVisible()) return;
    if (isRouteFrame(item) && isTopRoute(item)) top = item;
    for (QQuickItem* child : item->childItems()) walk(child);
  };
  walk(window->contentItem());
  return top;
}

}  // namespace

QList<Fault> check(QQuickWindow* window) {
  QList<Fault> faults;
  QQuickItem* layer = topLayer(window);
  if (layer == nullptr) return faults;
  const QString name = nameOf(layer);

  QQuickItem* focused = window->activeFocusItem();
  QQuickItem* field = firstField(layer);
  if (!inside(layer, focused)) {
    faults.append(
        {Kind::Focus,
         QStringLiteral("focus: %1 has the focus while %2 is open").arg(nameOf(focused), name)});
  } else if (field != nullptr && !inside(field, focused)) {
    faults.append({Kind::Focus, QStringLiteral("focus: %1 opens with the focus on %2, not on its "
                                               "first field %3")
                                    .arg(name, nameOf(focused), nameOf(field))});
  }

  // Once round the layer and a step further, each way, from inside it.
  if (!inside(layer, window->activeFocusItem())) layer->forceActiveFocus(Qt::TabFocusReason);
  const int steps = tabStops(layer) + 1;
  for (const bool forward : {true, false}) {
    for (int i = 0; i < steps; ++i) {
      QQuickItem* from = window->activeFocusItem();
      if (forward)
        key(window, Qt::Key_Tab);
      else
        key(window, Qt::Key_Backtab, Qt::ShiftModifier);
      QQuickItem* to = window->activeFocusItem();
      if (inside(layer, to) || !inside(layer, from)) continue;
      faults.append(
          {Kind::Tab, QStringLiteral("tab: %1 from %2 leaves %3 for %4")
                          .arg(forward ? "Tab" : "Shift+Tab", nameOf(from), name, nameOf(to))});
      break;
    }
    // The other way starts inside again.
    if (!inside(layer, window->activeFocusItem())) layer->forceActiveFocus(Qt::TabFocusReason);
  }

  // Escape from where the layer opened with the focus, or from the layer.
  if (inside(layer, focused))
    focused->forceActiveFocus(Qt::TabFocusReason);
  else
    layer->forceActiveFocus(Qt::TabFocusReason);
  const QPointer<QQuickItem> before = layer;
  key(window, Qt::Key_Escape);
  layoutcheck::settleShown(2000);
  if (before && before->isVisible() && topLayer(window) == before.data())
    faults.append({Kind::Escape, QStringLiteral("escape: Escape leaves %1 open").arg(name)});
  return faults;
}

bool isForm(QQuickWindow* window) {
  QQuickItem* layer = topLayer(window);
  return layer != nullptr && firstField(layer) != nullptr && primaryOf(layer) != nullptr;
}

QList<Fault> checkEnter(QQuickWindow* window) {
  QList<Fault> faults;
  QQuickItem* layer = topLayer(window);
  if (layer == nullptr) return faults;
  QQuickItem* field = firstField(layer);
  QQuickItem* primary = primaryOf(layer);
  if (field == nullptr || primary == nullptr) return faults;
  const char* signal =
      primary->metaObject()->indexOfSignal("tapped()") >= 0 ? SIGNAL(tapped()) : SIGNAL(clicked());
  QSignalSpy acted(primary, signal);
  field->forceActiveFocus(Qt::TabFocusReason);
  key(window, Qt::Key_Return);
  if (acted.isEmpty())
    faults.append({Kind::Enter, QStringLiteral("enter: Enter in %1 does not activate %2 of %3")
                                    .arg(nameOf(field), nameOf(primary), nameOf(layer))});
  return faults;
}

// ---- The walk over the whole window ------------------------------------

namespace {

bool isFlickable(const QQuickItem* item) {
  return item->inherits("QQuickFlickable");
}

// What a person acts on: a pressable that acts, a button, a field, a text
// that Tab stops at to read it by keyboard.
bool isControl(const QQuickItem* item) {
  if (!item->isEnabled()) return false;
  if (item->inherits("MwPressableArea") || item->inherits("QQuickAbstractButton")) return true;
  if (isFlickable(item) && item->activeFocusOnTab()) return true;
  return isField(item);
}

QRectF sceneBox(const QQuickItem* item) {
  return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Where the item can be seen once its scroll areas show it: the window, cut
// by every clip around it that is not a scroll area's own. Empty when
// nothing of it can be seen, as when a route above covers it.
QRectF reachableBox(const QQuickItem* item, const QQuickWindow* window) {
  QRectF box = sceneBox(item);
  if (box.width() < 1 || box.height() < 1) return {};
  // The clips inside the innermost scroll area move with the item; a
  // scroll area brings what it holds into its view, so only the clips from
  // the outermost one up count as they stand.
  const QQuickItem* inner = nullptr;
  const QQuickItem* outer = nullptr;
  for (const QQuickItem* at = item->parentItem(); at != nullptr; at = at->parentItem()) {
    if (!isFlickable(at)) {
      if (inner == nullptr && at->clip()) box &= sceneBox(at);
      continue;
    }
    if (inner == nullptr) inner = at;
    outer = at;
  }
  if (box.isEmpty()) return {};
  QRectF shown(0, 0, window->width(), window->height());
  bool past = outer == nullptr;
  for (const QQuickItem* at = item->parentItem(); at != nullptr; at = at->parentItem()) {
    if (at == outer) past = true;
    if (past && (at->clip() || at == outer)) shown &= sceneBox(at);
  }
  if (outer != nullptr) {
    // Along the scroll area's axes the item comes into view.
    const QRectF view = sceneBox(outer);
    box.moveTop(
        std::clamp(box.top(), view.top(), std::max(view.top(), view.bottom() - box.height())));
    if (outer->property("contentWidth").toDouble() > outer->width() + 1)
      box.moveLeft(
          std::clamp(box.left(), view.left(), std::max(view.left(), view.right() - box.width())));
  }
  return box & shown;
}

// Shown and enabled all the way up, and not fully transparent.
bool shownUp(const QQuickItem* item, const QQuickItem* scope) {
  for (const QQuickItem* at = item; at != nullptr; at = at->parentItem()) {
    if (!at->isVisible() || at->opacity() <= 0.01 || QQuickItemPrivate::get(at)->culled)
      return false;
    if (at == scope) break;
  }
  return true;
}

// A route that another route covers: pages under a pushed page, and every
// route under a layer.
bool coveredRoute(const QQuickItem* frame) {
  return isRouteFrame(frame) && !isTopRoute(frame) && frame->property("kind").toInt() == kPageKind;
}

// Whether `item` stands in a route that another route covers.
bool underCover(const QQuickItem* item, const QQuickItem* scope) {
  for (const QQuickItem* at = item; at != nullptr && at != scope; at = at->parentItem())
    if (coveredRoute(at)) return true;
  return false;
}

// Every control a person could reach in `scope`, in no particular order.
QList<QQuickItem*> controlsIn(QQuickItem* scope, const QQuickWindow* window) {
  QList<QQuickItem*> found;
  std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
    if (!at->isVisible() || at->opacity() <= 0.01 || !at->isEnabled() ||
        QQuickItemPrivate::get(at)->culled)
      return;
    if (at != scope && coveredRoute(at)) return;
    // A popup outside the top layer is no part of it; tooltips never are.
    if (at->inherits("QQuickOverlay") && at != scope) return;
    if (isControl(at) && !reachableBox(at, window).isEmpty()) found.append(at);
    for (QQuickItem* child : at->childItems()) walk(child);
  };
  walk(scope);
  return found;
}

// The control a focus stands on: the focused item or the nearest control
// around it.
QQuickItem* controlOf(QQuickItem* focused, const QQuickItem* scope) {
  for (QQuickItem* at = focused; at != nullptr; at = at->parentItem()) {
    if (isControl(at)) return at;
    if (at == scope) break;
  }
  return nullptr;
}

// The scroll area a control scrolls with, or the scope.
const QQuickItem* regionOf(const QQuickItem* item, const QQuickItem* scope) {
  for (const QQuickItem* at = item->parentItem(); at != nullptr; at = at->parentItem()) {
    if (isFlickable(at)) return at;
    if (at == scope) break;
  }
  return scope;
}

QRectF inRegion(const QQuickItem* item, const QQuickItem* region) {
  const QQuickItem* content =
      isFlickable(region) ? region->property("contentItem").value<QQuickItem*>() : region;
  if (content == nullptr) content = region;
  return item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
}

// The contentX and contentY of every scroll area of the window: what moves
// the picture without the focus having anything to do with it.
QList<double> scrollState(QQuickItem* root) {
  QList<double> state;
  std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
    if (isFlickable(at))
      state << at->property("contentX").toDouble() << at->property("contentY").toDouble();
    for (QQuickItem* child : at->childItems()) walk(child);
  };
  walk(root);
  return state;
}

// b before a in reading order, on one sheet: above it, or beside it on the
// reading start side. A page of columns reads one column down, then the
// next: what stands above but wholly on the reading-end side is the next
// column's.
bool readsBefore(const QRectF& b, const QRectF& a, bool rtl) {
  const bool nextColumn = rtl ? b.right() <= a.left() + 1 : b.left() >= a.right() - 1;
  if (b.bottom() <= a.top() + 1) return !nextColumn;
  if (a.bottom() <= b.top() + 1) return false;
  const double overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
  if (overlap < 0.5 * std::min(a.height(), b.height())) return false;
  return rtl ? b.left() >= a.right() - 1 : b.right() <= a.left() + 1;
}

struct Tally {
  QRgb colour = 0;
  int count = 0;
};

// The most common colour of the pixels `take` picks out of `image`.
std::optional<QColor> commonColour(const QImage& image, const QRect& area,
                                   const std::function<bool(int, int)>& take) {
  QHash<int, std::array<double, 4>> buckets;
  const QRect px = area & image.rect();
  for (int y = px.top(); y <= px.bottom(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = px.left(); x <= px.right(); ++x) {
      if (!take(x, y)) continue;
      const QRgb p = line[x];
      auto& b = buckets[(qRed(p) >> 3) << 10 | (qGreen(p) >> 3) << 5 | (qBlue(p) >> 3)];
      b[0] += qRed(p);
      b[1] += qGreen(p);
      b[2] += qBlue(p);
      b[3] += 1;
    }
  }
  const std::array<double, 4>* best = nullptr;
  for (const auto& b : buckets)
    if (best == nullptr || b[3] > (*best)[3]) best = &b;
  if (best == nullptr) return std::nullopt;
  return QColor(static_cast<int>((*best)[0] / (*best)[3]),
                static_cast<int>((*best)[1] / (*best)[3]),
                static_cast<int>((*best)[2] / (*best)[3]));
}

// How close two pixels must be to count as unchanged (sum of the three
// channels' differences).
constexpr int kSame = 60;
// Share of each side of the changed pixels' box that they must cover.
constexpr double kSide = 0.25;
// The least box (scene units) a ring round a part of a control goes round.
constexpr double kLeastPart = 12;
// Measuring rounds a colour a little (as the contrast check allows).
constexpr double kTolerance = 0.03;

// Why the focus on `box` does not show in `focused` against `plain`, or
// nothing when it does. Both pictures are of the same window; `scale` is
// their pixels per scene unit.
QString unseen(const QImage& focused, const QImage& plain, const QRectF& box, double scale) {
  const QRectF scaled(box.x() * scale, box.y() * scale, box.width() * scale, box.height() * scale);
  const int reach = static_cast<int>(std::ceil(20 * scale));
  QRect area = scaled.toAlignedRect().adjusted(-reach, -reach, reach, reach) & focused.rect();
  if (area.isEmpty()) return QStringLiteral("nothing of it is in the picture");
  int w = 0;
  int h = 0;
  std::vector<char> changed;
  QRect hull;
  // A ring may go round more than the control itself (a field's frame
  // round its text): the area grows on each side the change runs up to.
  for (int round = 0; round < 12; ++round) {
    w = area.width();
    h = area.height();
    changed.assign(static_cast<size_t>(w) * h, 0);
    hull = {};
    for (int y = 0; y < h; ++y) {
      const auto* f = reinterpret_cast<const QRgb*>(focused.constScanLine(area.top() + y));
      const auto* p = reinterpret_cast<const QRgb*>(plain.constScanLine(area.top() + y));
      for (int x = 0; x < w; ++x) {
        const QRgb a = f[area.left() + x];
        const QRgb b = p[area.left() + x];
        if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                std::abs(qBlue(a) - qBlue(b)) <=
            kSame)
          continue;
        changed[static_cast<size_t>(y) * w + x] = 1;
        hull |= QRect(x, y, 1, 1);
      }
    }
    if (hull.isEmpty()) break;
    const QRect grown =
        area.adjusted(hull.left() == 0 ? -reach : 0, hull.top() == 0 ? -reach : 0,
                      hull.right() == w - 1 ? reach : 0, hull.bottom() == h - 1 ? reach : 0) &
        focused.rect();
    if (grown == area) break;
    area = grown;
  }
  if (hull.isEmpty()) return QStringLiteral("the picture does not change");
  // A caret, or a line under the control, is no ring around it; a ring
  // round a part of it (a check box beside its label) is, when that part
  // is a box of its own and the ring leaves its inside as it was.
  const bool part = hull.width() < 0.5 * scaled.width() || hull.height() < 0.5 * scaled.height();
  if (part) {
    const int least = static_cast<int>(std::ceil(kLeastPart * scale));
    const QRect inside = hull.adjusted(least / 3, least / 3, -least / 3, -least / 3);
    int inner = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
      for (int x = inside.left(); x <= inside.right(); ++x)
        inner += changed[static_cast<size_t>(y) * w + x];
    const bool ringed = hull.width() >= least && hull.height() >= least && !inside.isEmpty() &&
                        inner < 0.5 * inside.width() * inside.height();
    if (!ringed)
      return QStringLiteral("only a %1x%2 px part of it changes")
          .arg(hull.width())
          .arg(hull.height());
  }
  const auto at = [&](int x, int y) { return changed[static_cast<size_t>(y) * w + x] != 0; };
  const int strip = std::max(3, static_cast<int>(std::ceil(3 * scale)));
  // Which share of one side of the hull has a changed pixel within `strip`.
  const auto cover = [&](bool vertical, bool far) {
    const int length = vertical ? hull.height() : hull.width();
    int covered = 0;
    for (int i = 0; i < length; ++i) {
      bool any = false;
      for (int d = 0; d < strip && !any; ++d) {
        const int x = vertical ? (far ? hull.right() - d : hull.left() + d) : hull.left() + i;
        const int y = vertical ? hull.top() + i : (far ? hull.bottom() - d : hull.top() + d);
        any = at(x, y);
      }
      covered += any ? 1 : 0;
    }
    return static_cast<double>(covered) / length;
  };
  const char* sides[] = {"top", "bottom", "left", "right"};
  const double shares[] = {cover(false, false), cover(false, true), cover(true, false),
                           cover(true, true)};
  for (int i = 0; i < 4; ++i)
    if (shares[i] < kSide)
      return QStringLiteral("its ring is cut on the %1 side (%2% drawn)")
          .arg(QLatin1String(sides[i]))
          .arg(static_cast<int>(shares[i] * 100));
  const std::optional<QColor> ring = commonColour(
      focused, area, [&](int x, int y) { return at(x - area.left(), y - area.top()); });
  const QRect outside = hull.translated(area.topLeft()).adjusted(-3, -3, 3, 3);
  const QRect inner = hull.translated(area.topLeft()).adjusted(-1, -1, 1, 1);
  const std::optional<QColor> behind =
      commonColour(plain, outside, [&](int x, int y) { return !inner.contains(x, y); });
  if (!ring || !behind) return {};
  const double r = contrastcheck::ratio(*ring, *behind);
  if (r + kTolerance >= 3.0) return {};
  return QStringLiteral("its ring is %1:1 (%2 on %3), needs 3.0:1")
      .arg(r, 0, 'f', 1)
      .arg(ring->name().toUpper(), behind->name().toUpper());
}

// The focus back on the window itself: each focus scope on the way up lets
// go in turn.
void clearFocus(QQuickWindow* window) {
  QQuickItem* root = window->contentItem();
  for (QQuickItem* at = window->activeFocusItem(); at != nullptr && at != root;
       at = window->activeFocusItem()) {
    at->setFocus(false);
    if (window->activeFocusItem() == at) break;
  }
}

// What the key set off (a scroll, a row built, a ring's change) done and
// laid out.
void polish(QQuickWindow* window) {
  QCoreApplication::processEvents();
  QQuickWindowPrivate::get(window)->polishItems();
}

}  // namespace

QList<Fault> walk(QQuickWindow* window, WalkRules rules) {
  QList<Fault> faults;
  QQuickItem* root = window->contentItem();
  QQuickItem* layer = topLayer(window);
  QQuickItem* scope = layer != nullptr ? layer : root;
  const bool rtl = [&] {
    // The pages mirror themselves; the window's language shows in any of them.
    std::function<bool(QQuickItem*)> any = [&](QQuickItem* at) {
      if (QQuickItemPrivate::get(at)->effectiveLayoutMirror) return true;
      for (QQuickItem* child : at->childItems())
        if (any(child)) return true;
      return false;
    };
    return any(scope);
  }();
  const QList<QQuickItem*> controls = controlsIn(scope, window);
  const auto add = [&faults](Kind kind, const QString& line) { faults.append({kind, line}); };
  if (controls.isEmpty()) return faults;

  QImage plain;
  QList<double> plainScroll;
  const auto grab = [&] { return window->grabWindow().convertToFormat(QImage::Format_RGB32); };
  // The start: the focus on the window (or where the layer put it).
  if (layer == nullptr) clearFocus(window);

  QList<QQuickItem*> stops;  // the focused items, once round
  QList<QQuickItem*> cycle;  // the controls among them
  QSet<QQuickItem*> reached;
  const int limit = static_cast<int>(controls.size()) * 2 + 4;
  QQuickItem* previous = nullptr;
  // A layer opens with the focus on one of its controls: the round starts
  // there, not at the next.
  const bool startsOnControl = layer != nullptr && inside(layer, window->activeFocusItem()) &&
                               controlOf(window->activeFocusItem(), scope) != nullptr;
  // As when the layer was opened from the keyboard: the app shows focus
  // once a Tab has been pressed, here one that reaches no item.
  if (startsOnControl) {
    QObject nothing;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(&nothing, &tab);
    QQuickItem* start = window->activeFocusItem();
    clearFocus(window);
    start->forceActiveFocus(Qt::TabFocusReason);
  }
  for (int i = 0; i < limit; ++i) {
    if (i > 0 || !startsOnControl) key(window, Qt::Key_Tab);
    polish(window);
    QQuickItem* focused = window->activeFocusItem();
    // Qt's chain passes by the window's root between two rounds.
    if (focused == root && layer == nullptr) continue;
    if (stops.contains(focused)) {
      if (focused != stops.first())
        add(Kind::Reach, QStringLiteral("reach: Tab comes back to %1 before it comes round to %2")
                             .arg(nameOf(focused), nameOf(stops.first())));
      break;
    }
    stops.append(focused);
    QQuickItem* control = controlOf(focused, scope);
    // A list builds its rows as the focus comes near them.
    if (control == nullptr || underCover(control, scope) ||
        (!controls.contains(control) &&
         !(shownUp(control, scope) && !reachableBox(control, window).isEmpty()))) {
      add(Kind::Reach, QStringLiteral("reach: Tab from %1 stops on %2, which is no shown control")
                           .arg(nameOf(previous), nameOf(focused)));
      previous = focused;
      continue;
    }
    if (reached.contains(control)) {
      add(Kind::Reach, QStringLiteral("reach: Tab stops twice on %1").arg(nameOf(control)));
      previous = focused;
      continue;
    }
    reached.insert(control);
    cycle.append(control);

    // Shown: inside the window and every scroll area around it.
    const QRectF box = sceneBox(control);
    QRectF view(0, 0, window->width(), window->height());
    QString outside;
    if (!view.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box)) outside = QStringLiteral("the window");
    for (QQuickItem* at = control->parentItem(); at != nullptr && outside.isEmpty();
         at = at->parentItem()) {
      if (!isFlickable(at)) continue;
      const QRectF area = sceneBox(at);
      const QRectF seen = box & area;
      const bool fits = box.height() <= area.height() + 0.5 && box.width() <= area.width() + 0.5;
      if (fits ? !area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box)
               : seen.height() < std::min(box.height(), area.height()) - 0.5)
        outside = QStringLiteral("its scroll area %1").arg(nameOf(at));
    }
    if (!outside.isEmpty())
      add(Kind::Shown, QStringLiteral("shown: %1 has the focus outside %2 (at %3,%4 %5x%6)")
                           .arg(nameOf(control), outside)
                           .arg(box.x())
                           .arg(box.y())
                           .arg(box.width())
                           .arg(box.height()));

    if (rules.seen && outside.isEmpty()) {
      const QImage focusedPicture = grab();
      const QList<double> scroll = scrollState(root);
      if (plain.isNull() || scroll != plainScroll) {
        // The same view without the focus: on the window's root a moment.
        clearFocus(window);
        plain = grab();
        plainScroll = scrollState(root);
        focused->forceActiveFocus(Qt::TabFocusReason);
      }
      const double pixels =
          window->width() > 0 ? static_cast<double>(focusedPicture.width()) / window->width() : 1;
      const QString why = unseen(focusedPicture, plain, box, pixels);

      if (!why.isEmpty())
        add(Kind::Seen,
            QStringLiteral("seen: the focus on %1 does not show: %2").arg(nameOf(control), why));
    }
    previous = control;
  }

  for (QQuickItem* control : controls)
    if (!reached.contains(control))
      add(Kind::Reach, QStringLiteral("reach: Tab never reaches %1").arg(nameOf(control)));

  // Shift+Tab: the same round backwards.
  if (rules.back && stops.size() > 1) {
    stops.first()->forceActiveFocus(Qt::TabFocusReason);
    for (qsizetype i = stops.size() - 1; i >= 1; --i) {
      QQuickItem* from = window->activeFocusItem();
      key(window, Qt::Key_Backtab, Qt::ShiftModifier);
      QQuickItem* focused = window->activeFocusItem();
      if (focused == root && layer == nullptr) {
        key(window, Qt::Key_Backtab, Qt::ShiftModifier);
        focused = window->activeFocusItem();
      }
      if (focused != stops[i]) {
        add(Kind::Reach, QStringLiteral("reach: Shift+Tab from %1 goes to %2, not back to %3")
                             .arg(nameOf(from), nameOf(focused), nameOf(stops[i])));
        break;
      }
    }
  }

  if (rules.order) {
    // A round that started where the layer put the focus (a menu's second
    // entry) is read from the layer's first control.
    if (startsOnControl && !cycle.isEmpty()) {
      const auto first = std::min_element(
          cycle.begin(), cycle.end(), [&](const QQuickItem* a, const QQuickItem* b) {
            const QRectF ba = sceneBox(a);
            const QRectF bb = sceneBox(b);
            if (std::abs(ba.top() - bb.top()) > 1) return ba.top() < bb.top();
            return rtl ? ba.right() > bb.right() : ba.left() < bb.left();
          });
      std::rotate(cycle.begin(), first, cycle.end());
    }
    for (qsizetype i = 1; i < cycle.size(); ++i) {
      const QQuickItem* a = cycle[i - 1];
      const QQuickItem* b = cycle[i];
      const QQuickItem* ra = regionOf(a, scope);
      const QQuickItem* rb = regionOf(b, scope);
      bool wrong = false;
      if (ra == rb)
        wrong = readsBefore(inRegion(b, ra), inRegion(a, ra), rtl);
      else if (ra != scope && rb != scope)
        wrong = readsBefore(sceneBox(rb), sceneBox(ra), rtl);
      if (wrong)
        add(Kind::Order, QStringLiteral("order: Tab goes from %1 back to %2, which reads before it")
                             .arg(nameOf(a), nameOf(b)));
    }
    // Each scroll area in one run: once left, not come back to. A scroll
    // area inside another (a table on a page) is a part of its run.
    QSet<const QQuickItem*> left;
    for (qsizetype i = 1; i < cycle.size(); ++i) {
      const QQuickItem* ra = regionOf(cycle[i - 1], scope);
      const QQuickItem* rb = regionOf(cycle[i], scope);
      if (ra == rb) continue;
      if (!ra->isAncestorOf(rb)) left.insert(ra);
      if (rb->isAncestorOf(ra)) continue;
      if (rb != scope && left.contains(rb))
        add(Kind::Order, QStringLiteral("order: Tab comes back into %1 at %2 after leaving it")
                             .arg(nameOf(rb), nameOf(cycle[i])));
    }
  }
  return faults;
}

QList<Fault> checkReturn(QQuickWindow* window, QQuickItem* opener, Close close,
                         const QString& backName) {
  QList<Fault> faults;
  QQuickItem* root = window->contentItem();
  if (opener == nullptr || !isControl(opener) || !shownUp(opener, root)) return faults;
  const QString name = nameOf(opener);
  const QString objectName = opener->objectName();
  const QPointer<QQuickItem> kept = opener;
  // The control the focus should come back to: the opener, or once it is
  // made afresh, the shown control of the same name.
  const auto backOn = [&]() -> QQuickItem* {
    if (kept && shownUp(kept, root)) return kept;
    if (objectName.isEmpty()) return nullptr;
    QQuickItem* found = nullptr;
    std::function<void(QQuickItem*)> find = [&](QQuickItem* at) {
      if (found != nullptr || !at->isVisible()) return;
      if (at->objectName() == objectName && isControl(at)) found = at;
      for (QQuickItem* child : at->childItems()) find(child);
    };
    find(root);
    return found;
  };
  const auto focusIsOn = [&](const QQuickItem* control) {
    QQuickItem* focused = window->activeFocusItem();
    return control != nullptr && inside(control, focused);
  };
  const auto where = [&] { return nameOf(window->activeFocusItem()); };
  opener->forceActiveFocus(Qt::TabFocusReason);
  switch (close) {
    case Close::Escape: {
      QQuickItem* before = topLayer(window);
      key(window, Qt::Key_Return);
      layoutcheck::settleShown(2000);
      QQuickItem* opened = topLayer(window);
      if (opened == nullptr || opened == before) return faults;  // it opens nothing
      key(window, Qt::Key_Escape);
      layoutcheck::settleShown(2000);
      if (topLayer(window) == opened) {
        faults.append(
            {Kind::Return, QStringLiteral("return: Escape leaves what %1 opened open").arg(name)});
        return faults;
      }
      if (!focusIsOn(backOn()))
        faults.append(
            {Kind::Return, QStringLiteral("return: after what %1 opened closes, the focus is on %2")
                               .arg(name, where())});
      return faults;
    }
    case Close::Back: {
      QQuickItem* routeBefore = topRoute(window);
      key(window, Qt::Key_Return);
      layoutcheck::settleShown(2000);
      // A page pushed over the opener's, or a screen in its place.
      QQuickItem* page = topRoute(window);
      if (page == routeBefore) page = nullptr;
      if (page == nullptr && kept && shownUp(kept, root)) return faults;  // it opens nothing
      // A screen in the opener's place takes the focus on, so Tab goes on
      // inside it rather than from the window's start.
      if (page == nullptr && controlOf(window->activeFocusItem(), root) == nullptr)
        faults.append({Kind::Return,
                       QStringLiteral("return: once %1 opens its screen, the focus is on %2, no "
                                      "shown control")
                           .arg(name, where())});
      QQuickItem* back = nullptr;
      std::function<void(QQuickItem*)> find = [&](QQuickItem* at) {
        if (back != nullptr || !at->isVisible()) return;
        if (at->objectName() == backName && isControl(at)) back = at;
        for (QQuickItem* child : at->childItems()) find(child);
      };
      find(page != nullptr ? page : root);
      if (back == nullptr) {
        faults.append(
            {Kind::Return, QStringLiteral("return: what %1 opened has no %2").arg(name, backName)});
        return faults;
      }
      back->forceActiveFocus(Qt::TabFocusReason);
      key(window, Qt::Key_Return);
      layoutcheck::settleShown(2000);
      if (page != nullptr && topRoute(window) == page) {
        faults.append(
            {Kind::Return,
             QStringLiteral("return: %1 leaves what %2 opened open").arg(backName, name)});
        return faults;
      }
      if (!focusIsOn(backOn()))
        faults.append(
            {Kind::Return, QStringLiteral("return: after %1 goes back from what %2 opened, the "
                                          "focus is on %3")
                               .arg(backName, name, where())});
      return faults;
    }
    case Close::Again:
    case Close::ShortcutB: {
      const auto press = [&] {
        if (close == Close::Again)
          key(window, Qt::Key_Return);
        else
          key(window, Qt::Key_B, Qt::ControlModifier);
        layoutcheck::settleShown(2000);
      };
      press();
      QQuickItem* folded = window->activeFocusItem();
      QQuickItem* standIn = controlOf(folded, root);
      if (standIn == nullptr || !shownUp(standIn, root)) {
        faults.append({Kind::Return,
                       QStringLiteral("return: once %1 folds, the focus is on %2, no shown control")
                           .arg(name, where())});
        return faults;
      }
      if (close == Close::Again) standIn->forceActiveFocus(Qt::TabFocusReason);
      press();
      if (!focusIsOn(backOn()))
        faults.append(
            {Kind::Return, QStringLiteral("return: after %1 folds and unfolds, the focus is on %2")
                               .arg(name, where())});
      return faults;
    }
  }
  return faults;
}

QSet<QString> knownFaults(const QString& path) {
  QSet<QString> known;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return known;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) known.insert(line);
  }
  return known;
}

QList<Fault> unknown(const QList<Fault>& faults, const QString& picture,
                     const QSet<QString>& known) {
  QList<Fault> left;
  for (const Fault& f : faults) {
    const QString key = picture + QStringLiteral(": ") + f.line;
    if (known.contains(key) || known.contains(QStringLiteral("*")))
      std::fprintf(stderr, "known keyboard fault: %s\n", qPrintable(key));
    else
      left.append(f);
  }
  return left;
}

QString describe(const QList<Fault>& faults) {
  QStringList lines;
  for (const Fault& f : faults) lines << f.line;
  return lines.join(QLatin1Char('\n'));
}

}  // namespace focuscheck
