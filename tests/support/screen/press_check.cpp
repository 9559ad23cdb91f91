#include "press_check.h"

#include <private/qquickitem_p.h>

#include <QCoreApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

#include <algorithm>
#include <deque>
#include <vector>

#include "item_report.h"

namespace presscheck {
namespace {

struct Pressable {
  QObject* taker;    // the item, or the handler, that takes the press
  QQuickItem* item;  // where it is
  QRectF area;       // what of it is visible, in the scene
};

// Where an item stands among what is drawn: its layer (each popup and each
// item whose `layoutLayer` property is true draws over those before it),
// and its place in the order of painting.
struct Place {
  int layer = 0;
  int order = 0;
};

// A layer open over what is behind it: a route's frame or a popup.
struct Layer {
  QPointer<QQuickItem> item;
  QPointer<QObject> popup;  // the popup a popup item shows, to see it stays open
  int index;
  QRectF box;    // the layer's own box, in the scene
  QRectF frame;  // what of it is drawn: the box of its content, less what fills the layer
  std::vector<QPointF> spots;  // its texts outside any control, where a press must stay
};

QString nameOf(const QObject* taker) {
  if (const auto* item = qobject_cast<const QQuickItem*>(taker))
    return screencheck::reportName(item, item->property("text").toString(),
                                   item->property("semanticsLabel").toString());
  const auto* item = qobject_cast<const QQuickItem*>(taker->parent());
  const QString on = item ? screencheck::reportName(item, item->property("text").toString(),
                                                    item->property("semanticsLabel").toString())
                          : QStringLiteral("nothing");
  return QStringLiteral("%1 on %2")
      .arg(QString::fromLatin1(taker->metaObject()->className()).section(QLatin1Char('_'), 0, 0),
           on);
}

// A tap acts through an item that takes the left button or a tap handler;
// a view that scrolls only watches the press.
bool takesPresses(const QQuickItem* item) {
  return item->isEnabled() && (item->acceptedMouseButtons() & Qt::LeftButton) &&
         !item->inherits("QQuickFlickable");
}

bool acts(const QObject* grabber) {
  if (grabber == nullptr) return false;
  if (const auto* item = qobject_cast<const QQuickItem*>(grabber)) return takesPresses(item);
  return grabber->inherits("QQuickTapHandler");
}

QQuickItem* itemOf(QObject* taker) {
  if (auto* item = qobject_cast<QQuickItem*>(taker)) return item;
  return qobject_cast<QQuickItem*>(taker->parent());
}

bool isControl(const QQuickItem* item) {
  return item->inherits("MwPressableArea") || item->inherits("QQuickAbstractButton");
}

// Whether an item shows anything of itself: a rectangle only with a fill.
bool draws(const QQuickItem* item) {
  return (item->flags() & QQuickItem::ItemHasContents) &&
         !(item->inherits("QQuickRectangle") &&
           item->property("color").value<QColor>().alpha() == 0);
}

// Whether `a` covers `b`, give or take a pixel.
bool covers(const QRectF& a, const QRectF& b) {
  return a.adjusted(-1, -1, 1, 1).contains(b);
}

class Walk {
 public:
  explicit Walk(QQuickWindow* window) : window_(window) {}

  void run() {
    QQuickItem* root = window_->contentItem();
    // While a popup other than a tooltip is open, only its own pressables:
    // a press outside it would close it.
    for (QQuickItem* child : root->childItems()) {
      if (!child->inherits("QQuickOverlay")) continue;
      for (QQuickItem* popup : child->childItems()) {
        if (!popup->isVisible() || !popup->inherits("QQuickPopupItem")) continue;
        if (popup->parent() && popup->parent()->inherits("QQuickToolTip")) continue;
        only_ = popup;
      }
    }
    walk(root, QRectF(0, 0, window_->width(), window_->height()), 1.0, 0, nullptr);
    for (Layer& layer : layers_) {
      if (!layer.frame.isEmpty()) layer.frame &= layer.box;
    }
  }

  std::vector<Pressable> pressables;
  std::deque<Layer> layers_;  // a deque: the walk holds on to the open one
  QHash<const QQuickItem*, Place> places;

 private:
  void walk(QQuickItem* item, QRectF visible, double opacity, int layer, Layer* open) {
    if (!item->isVisible() || QQuickItemPrivate::get(item)->culled) return;
    opacity *= item->opacity();
    if (opacity <= 0) return;
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const bool popup = item->inherits("QQuickPopupItem");
    // The overlay draws over every route; each popup in it over the one before.
    if (item->inherits("QQuickOverlay")) layer = ++layerCount_;
    if (item->property("layoutLayer").toBool() || popup) {
      layer = ++layerCount_;
      const bool tip = popup && item->parent() && item->parent()->inherits("QQuickToolTip");
      if (tip) {
        // A tooltip takes no press: what a press on it reaches is behind it.
        return;
      } else {
        layers_.push_back({item,
                           popup ? item->parent() : nullptr,
                           layer,
                           box & visible,
                           popup ? (box & visible) : QRectF(),
                           {}});
        open = &layers_.back();
      }
    }
    places.insert(item, {layer, ++order_});
    const QRectF area = box & visible;
    if (open && open->item != item && !area.isEmpty() && !open->popup) {
      // A layer's frame is what it draws short of filling the layer: a
      // barrier, a page's own background or a hover area fill it.
      const bool fills = covers(area, open->box);
      if (!fills && (draws(item) || screencheck::isText(item))) open->frame |= area;
    }
    if (open && screencheck::isText(item) && !item->property("text").toString().isEmpty() &&
        !area.isEmpty() && !insideControl(item))
      open->spots.push_back(area.center());
    const bool inScope = only_ == nullptr || only_ == item || only_->isAncestorOf(item);
    if (inScope && !area.isEmpty()) {
      // A text takes the left button only to pass on a press off its links.
      // The overlay takes a press only to close a popup.
      if (takesPresses(item) && !item->inherits("QQuickText") && !item->inherits("QQuickOverlay"))
        pressables.push_back({item, item, area});
      for (QObject* child : item->children())
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool())
          pressables.push_back({child, item, area});
    }
    if (item->clip()) visible &= box;
    for (QQuickItem* child : QQuickItemPrivate::get(item)->paintOrderChildItems())
      walk(child, visible, opacity, layer, open);
  }

  static bool insideControl(const QQuickItem* item) {
    for (const QQuickItem* at = item; at; at = at->parentItem())
      if (at != item && (isControl(at) || takesPresses(at))) return true;
    return false;
  }

  QQuickWindow* window_;
  QQuickItem* only_ = nullptr;
  int layerCount_ = 0;
  int order_ = 0;
};

// Presses at `at` and lets the press go again without a tap: what took
// the press, in the order of delivery.
QList<QObject*> takersAt(QQuickWindow* window, QPointF at) {
  const QPointF global = window->mapToGlobal(at);
  const QPointingDevice* mouse = QPointingDevice::primaryPointingDevice();
  QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier, mouse);
  QCoreApplication::sendEvent(window, &press);
  const QEventPoint& point = press.points().constFirst();
  QList<QObject*> takers;
  QObject* exclusive = press.exclusiveGrabber(point);
  if (acts(exclusive)) takers << exclusive;
  const QList<QPointer<QObject>> passive = press.passiveGrabbers(point);
  for (const QPointer<QObject>& grabber : passive)
    if (acts(grabber) && !takers.contains(grabber.data())) takers << grabber.data();
  // An item's grab is cancelled (a mouse area would still click on a
  // release outside it); the handlers' press is released far outside
  // everything, which a tap handler takes as sliding off before lifting.
  if (auto* item = qobject_cast<QQuickItem*>(exclusive)) item->ungrabMouse();
  const QPointF away(-10000, -10000);
  QMouseEvent release(QEvent::MouseButtonRelease, away, away, window->mapToGlobal(away),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier, mouse);
  QCoreApplication::sendEvent(window, &release);
  return takers;
}

class Presses {
 public:
  explicit Presses(QQuickWindow* window) : window_(window), walk_(window) { walk_.run(); }

  QList<Fault> run() {
    for (const Pressable& p : walk_.pressables) pressable(p);
    for (const Layer& layer : walk_.layers_) frame(layer);
    QCoreApplication::processEvents();
    for (const Layer& layer : walk_.layers_) {
      if (!pressedLayers_.contains(layer.index)) continue;
      const bool open = layer.item && layer.item->isVisible() &&
                        !layer.item->property("leaving").toBool() &&
                        (!layer.popup || layer.popup->property("opened").toBool());
      if (!open)
        faults_.append({QStringLiteral("falls through: a press inside %1 closed it")
                            .arg(layer.item ? nameOf(layer.item) : QStringLiteral("a layer"))});
    }
    return faults_;
  }

 private:
  // The centre of a pressable and a point just inside each edge: one taker
  // each, and none behind it.
  void pressable(const Pressable& p) {
    const QRectF& a = p.area;
    const double in = std::min({2.0, a.width() / 4, a.height() / 4});
    const QPointF points[] = {a.center(),
                              {a.left() + in, a.center().y()},
                              {a.right() - in, a.center().y()},
                              {a.center().x(), a.top() + in},
                              {a.center().x(), a.bottom() - in}};
    for (const QPointF& at : points) {
      const QList<QObject*> takers = pressAt(at);
      if (takers.isEmpty()) continue;
      if (takers.size() >= 2) {
        const QPair<QObject*, QObject*> both(takers[0], takers[1]);
        if (reported_.contains(both)) continue;
        reported_.insert(both);
        QStringList names;
        for (const QObject* taker : takers) names << nameOf(taker);
        faults_.append({QStringLiteral("one tap, two actions: a tap at (%1, %2) reaches %3")
                            .arg(qRound(at.x()))
                            .arg(qRound(at.y()))
                            .arg(names.join(QStringLiteral(" and ")))});
        continue;
      }
      QQuickItem* by = itemOf(takers.first());
      if (by && by != p.item && !p.item->isAncestorOf(by) && behind(by, p.item))
        fallsThrough(at, nameOf(p.taker), takers.first());
    }
  }

  // A title, a margin, a gap: inside a layer's frame a press reaches the
  // layer or nothing, never what the layer lies over.
  void frame(const Layer& layer) {
    if (layer.frame.isEmpty() || !layer.item) return;
    const QRectF& f = layer.frame;
    // Clear of the rounded corners.
    const double in = std::min({8.0, f.width() / 4, f.height() / 4});
    std::vector<QPointF> points = layer.spots;
    points.insert(points.end(), {{f.left() + in, f.center().y()},
                                 {f.right() - in, f.center().y()},
                                 {f.center().x(), f.top() + in},
                                 {f.center().x(), f.bottom() - in}});
    const QString name = QStringLiteral("the frame of %1").arg(nameOf(layer.item));
    for (const QPointF& at : points) {
      if (!f.contains(at)) continue;
      if (onAControl(at, layer.index)) continue;
      pressedLayers_.insert(layer.index);
      const QList<QObject*> takers = pressAt(at);
      if (takers.isEmpty()) continue;
      QQuickItem* by = itemOf(takers.first());
      if (!by) continue;
      const Place place = walk_.places.value(by);
      // A barrier is the backdrop a dialog or a sheet stands on: it fills
      // the layer and is drawn (a page's own eater of presses draws nothing).
      const bool barrier = !layer.popup && place.layer == layer.index && isBarrier(by, layer);
      if (place.layer < layer.index || barrier) fallsThrough(at, name, takers.first());
    }
  }

  static bool isBarrier(const QQuickItem* by, const Layer& layer) {
    if (!covers(by->mapRectToScene(QRectF(0, 0, by->width(), by->height())), layer.box))
      return false;
    for (const QQuickItem* at = by; at && at != layer.item; at = at->parentItem()) {
      const QRectF box = at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
      if (covers(box, layer.box) && draws(at)) return true;
    }
    return false;
  }

  // Whether a pressable of the layer, short of filling it, lies at `at`.
  bool onAControl(QPointF at, int layer) const {
    for (const Pressable& p : walk_.pressables) {
      if (walk_.places.value(p.item).layer != layer || !p.area.contains(at)) continue;
      const Layer* l = nullptr;
      for (const Layer& candidate : walk_.layers_)
        if (candidate.index == layer) l = &candidate;
      if (l && covers(p.area, l->frame)) continue;  // what keeps presses off the layer behind
      return true;
    }
    return false;
  }

  // Whether `by`, which took a press aimed at `item`, is drawn behind it: in
  // a layer below, before it and filling its layer (a barrier), or around it.
  bool behind(const QQuickItem* by, const QQuickItem* item) const {
    if (by->isAncestorOf(item)) return true;
    if (!walk_.places.contains(by)) return false;  // not drawn: a tooltip, say
    const Place a = walk_.places.value(by);
    const Place b = walk_.places.value(item);
    return a.layer < b.layer;
  }

  void fallsThrough(QPointF at, const QString& aimed, QObject* taker) {
    const QPair<QObject*, QObject*> key(nullptr, taker);
    if (reported_.contains(key)) return;
    reported_.insert(key);
    faults_.append({QStringLiteral("falls through: a press at (%1, %2) on %3 reaches %4 behind it")
                        .arg(qRound(at.x()))
                        .arg(qRound(at.y()))
                        .arg(aimed, nameOf(taker))});
  }

  QList<QObject*> pressAt(QPointF at) {
    const QPair<int, int> spot(qRound(at.x() * 2), qRound(at.y() * 2));
    if (const auto found = pressed_.constFind(spot); found != pressed_.constEnd()) return *found;
    const QList<QObject*> takers = takersAt(window_, at);
    pressed_.insert(spot, takers);
    return takers;
  }

  QQuickWindow* window_;
  Walk walk_;
  QHash<QPair<int, int>, QList<QObject*>> pressed_;
  QSet<QPair<QObject*, QObject*>> reported_;
  QSet<int> pressedLayers_;
  QList<Fault> faults_;
};

}  // namespace

QList<Fault> check(QQuickWindow* window) {
  QList<Fault> faults = Presses(window).run();
  // The presses leave no hover behind.
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(window, &leave);
  return faults;
}

QString describe(const QList<Fault>& faults) {
  QStringList lines;
  for (const Fault& f : faults) lines << f.line;
  return lines.join(QLatin1Char('\n'));
}

}  // namespace presscheck
