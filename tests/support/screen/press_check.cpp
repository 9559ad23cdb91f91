#include "press_check.h"

#include <private/qquickitem_p.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

#include <vector>

#include "item_report.h"

namespace presscheck {
namespace {

struct Pressable {
  QObject* taker;    // the item, or the handler, that takes the press
  QQuickItem* item;  // where it is
  QRectF area;       // what of it is visible, in the scene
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

class Walk {
 public:
  explicit Walk(QQuickWindow* window) : window_(window) {}

  std::vector<Pressable> run() {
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
    walk(root, QRectF(0, 0, window_->width(), window_->height()), 1.0);
    return std::move(found_);
  }

 private:
  void walk(QQuickItem* item, QRectF visible, double opacity) {
    if (!item->isVisible() || QQuickItemPrivate::get(item)->culled) return;
    opacity *= item->opacity();
    if (opacity <= 0) return;
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRectF area = box & visible;
    const bool inScope = only_ == nullptr || only_ == item || only_->isAncestorOf(item);
    if (inScope && !area.isEmpty()) {
      if (takesPresses(item)) found_.push_back({item, item, area});
      for (QObject* child : item->children())
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool())
          found_.push_back({child, item, area});
    }
    if (item->clip()) visible &= box;
    for (QQuickItem* child : item->childItems()) walk(child, visible, opacity);
  }

  QQuickWindow* window_;
  QQuickItem* only_ = nullptr;
  std::vector<Pressable> found_;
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

}  // namespace

QList<Fault> check(QQuickWindow* window) {
  const std::vector<Pressable> pressables = Walk(window).run();
  QList<Fault> faults;
  QSet<QPair<int, int>> pressed;
  QSet<QPair<QObject*, QObject*>> reported;
  for (const Pressable& inner : pressables) {
    const QPointF at = inner.area.center();
    bool nested = false;
    for (const Pressable& outer : pressables)
      nested = nested || (outer.taker != inner.taker && outer.area.contains(at));
    if (!nested) continue;
    const QPair<int, int> spot(qRound(at.x()), qRound(at.y()));
    if (pressed.contains(spot)) continue;
    pressed.insert(spot);
    const QList<QObject*> takers = takersAt(window, at);
    if (takers.size() < 2) continue;
    const QPair<QObject*, QObject*> both(takers[0], takers[1]);
    if (reported.contains(both)) continue;
    reported.insert(both);
    QStringList names;
    for (const QObject* taker : takers) names << nameOf(taker);
    faults.append({QStringLiteral("one tap, two actions: a tap at (%1, %2) reaches %3")
                       .arg(spot.first)
                       .arg(spot.second)
                       .arg(names.join(QStringLiteral(" and ")))});
  }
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
