#include "layout_check.h"

#include "item_report.h"

// Qt's private animation headers still say `emit`, which the app's
// QT_NO_KEYWORDS turns off where this is built into the gallery.
#ifndef emit
#define emit
#define MW_LAYOUT_CHECK_EMIT
#endif
#include <private/qabstractanimationjob_p.h>
#include <private/qquickitem_p.h>
#include <private/qquickwindow_p.h>
#ifdef MW_LAYOUT_CHECK_EMIT
#undef emit
#undef MW_LAYOUT_CHECK_EMIT
#endif
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHash>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cmath>
#include <optional>
#include <vector>

namespace layoutcheck {
namespace {

// How far two rectangles may meet, both ways, before they overlap.
constexpr double kOverlapSlack = 2.0;
// Rounding a layout may do to a width or an edge.
constexpr double kRounding = 1.0;

using screencheck::isText;

bool isControl(const QQuickItem* item) {
  return item->inherits("MwPressableArea") || item->inherits("QQuickAbstractButton");
}

bool isScroller(const QQuickItem* item) {
  return item->inherits("QQuickFlickable");
}

QString shownText(const QQuickItem* item) {
  return item->property("text").toString().simplified();
}

QString rectText(const QRectF& r) {
  return QStringLiteral("%1,%2 %3x%4")
      .arg(std::round(r.x()))
      .arg(std::round(r.y()))
      .arg(std::round(r.width()))
      .arg(std::round(r.height()));
}

// A nameless control says what it holds.
QString nameOf(const QQuickItem* item) {
  if (isText(item)) return screencheck::reportName(item, shownText(item));
  const bool saysWhatItHolds = item->objectName().isEmpty() && isControl(item);
  return screencheck::reportName(
      item, {}, saysWhatItHolds ? item->property("semanticsLabel").toString() : QString());
}

// Where an item draws in the scene: a text where its glyphs are (its
// alignment inside its box), anything else its box.
QRectF drawnRect(const QQuickItem* item) {
  const QRectF local = item->inherits("QQuickText") ? item->boundingRect()
                                                    : QRectF(0, 0, item->width(), item->height());
  return item->mapRectToScene(local).normalized();
}

struct Seen {
  const QQuickItem* item;
  QRectF rect;  // what of it shows
  int layer;
  bool designed;
};

// What holds for an item from its ancestors.
struct Context {
  QRectF visible;                // the window and every clipping ancestor
  std::optional<QRectF> bounds;  // the same up to the nearest scroller: what a text may not pass
  const QQuickItem* boundedBy = nullptr;
  double opacity = 1;
  int layer = 0;
  bool designed = false;
};

class Walker {
 public:
  explicit Walker(QQuickWindow* window) : window_(window) {}

  QList<Fault> run() {
    const QRectF whole(0, 0, window_->width(), window_->height());
    Context top{whole, whole, nullptr, 1, 0, false};
    walk(window_->contentItem(), top);
    compare(texts_);
    compare(controls_);
    return faults_;
  }

 private:
  void add(Kind kind, QString line) { faults_.append({kind, std::move(line)}); }

  void walk(QQuickItem* item, Context context) {
    if (!item->isVisible()) return;
    // A list view keeps the rows it let go of (its current one, one it may
    // ask for again) where they were and culls them: nothing of them is drawn.
    if (QQuickItemPrivate::get(item)->culled) return;
    context.opacity *= item->opacity();
    if (context.opacity <= 0) return;
    if (item->property("layoutLayer").toBool()) context.layer = ++layers_;
    if (item->property("designedOverlap").toBool()) context.designed = true;

    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (isText(item) && !shownText(item).isEmpty()) text(item, box, context);
    if (isControl(item) && item->isEnabled() && box.intersects(context.visible))
      controls_.push_back({item, box & context.visible, context.layer, context.designed});

    Context inner = context;
    if (item->clip()) {
      inner.visible &= box;
      if (!isScroller(item)) {
        inner.bounds = inner.bounds ? (*inner.bounds & box) : box;
        inner.boundedBy = item;
      }
    }
    if (isScroller(item)) {
      inner.bounds.reset();  // what scrolls out of view is not cut
      inner.boundedBy = nullptr;
    }
    // Every popup of the overlay is a layer of its own.
    const bool overlay = item->inherits("QQuickOverlay");
    for (QQuickItem* child : item->childItems()) {
      if (overlay) inner.layer = ++layers_;
      walk(child, inner);
    }
  }

  void text(QQuickItem* item, const QRectF& box, const Context& context) {
    if (item->width() <= 0 || item->height() <= 0) {
      if (context.visible.contains(box.topLeft()))
        add(Kind::Collapsed,
            QStringLiteral("collapsed: %1 is %2").arg(nameOf(item), rectText(box)));
      return;
    }
    const QRectF drawn = drawnRect(item);
    if (!drawn.intersects(context.visible)) return;  // scrolled or clipped away
    if (item->inherits("QQuickText") && item->property("truncated").toBool() &&
        item->width() >= item->implicitWidth() - kRounding) {
      add(Kind::CutWithRoom,
          QStringLiteral("cut with room: %1 is cut at %2 wide though it needs %3")
              .arg(nameOf(item))
              .arg(item->width())
              .arg(item->implicitWidth()));
    }
    if (context.bounds) {
      const QRectF& b = *context.bounds;
      if (drawn.left() < b.left() - kRounding || drawn.right() > b.right() + kRounding ||
          drawn.top() < b.top() - kRounding || drawn.bottom() > b.bottom() + kRounding) {
        const QString past =
            context.boundedBy
                ? QStringLiteral("the clip of %1 at %2").arg(nameOf(context.boundedBy), rectText(b))
                : QStringLiteral("the window");
        add(Kind::Outside, QStringLiteral("outside: %1 at %2 extends past %3")
                               .arg(nameOf(item), rectText(drawn), past));
      }
    }
    texts_.push_back({item, drawn & context.visible, context.layer, context.designed});
  }

  void compare(const std::vector<Seen>& seen) {
    for (size_t i = 0; i < seen.size(); ++i) {
      const Seen& a = seen[i];
      if (a.designed) continue;
      for (size_t j = i + 1; j < seen.size(); ++j) {
        const Seen& b = seen[j];
        if (b.designed || a.layer != b.layer) continue;
        const QRectF both = a.rect & b.rect;
        if (both.width() <= kOverlapSlack || both.height() <= kOverlapSlack) continue;
        if (a.item->isAncestorOf(b.item) || b.item->isAncestorOf(a.item)) continue;
        add(Kind::Overlap,
            QStringLiteral("overlap: %1 at %2 and %3 at %4")
                .arg(nameOf(a.item), rectText(a.rect), nameOf(b.item), rectText(b.rect)));
      }
    }
  }

  QQuickWindow* window_;
  int layers_ = 0;
  std::vector<Seen> texts_;
  std::vector<Seen> controls_;
  QList<Fault> faults_;
};

// A picture of the scene's geometry: changes whenever anything moves,
// resizes, shows or hides.
size_t geometryHash(const QQuickItem* item, size_t seed = 0) {
  const auto mix = [&seed](double v) { seed = qHash(v, seed); };
  mix(item->x());
  mix(item->y());
  mix(item->width());
  mix(item->height());
  mix(item->opacity());
  mix(item->isVisible() ? 1 : 0);
  for (const QQuickItem* child : item->childItems()) seed = geometryHash(child, seed);
  return seed;
}

bool busy(QQuickWindow* window, QQmlEngine* engine) {
  if (!QQuickWindowPrivate::get(window)->itemsToPolish.isEmpty()) return true;
  if (QQmlAnimationTimer* timer = QQmlAnimationTimer::instance(false))
    if (timer->runningAnimationCount() > 0) return true;
  if (engine && engine->incubationController() &&
      engine->incubationController()->incubatingObjectCount() > 0)
    return true;
  return false;
}

}  // namespace

QList<Fault> check(QQuickWindow* window) {
  return Walker(window).run();
}

QString describe(const QList<Fault>& faults) {
  QStringList lines;
  for (const Fault& f : faults) lines << f.line;
  return lines.join(QLatin1Char('\n'));
}

bool settle(QQuickWindow* window, QQmlEngine* engine, int limitMs) {
  const QDeadlineTimer deadline(limitMs);
  size_t last = 0;
  int still = 0;
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Layouts are laid out at polish time, which the render loop reaches
    // only on its next frame: polish now.
    QQuickWindowPrivate::get(window)->polishItems();
    const size_t now = geometryHash(window->contentItem());
    if (!busy(window, engine) && now == last) {
      if (++still >= 2) return true;
    } else {
      still = 0;
    }
    last = now;
    if (busy(window, engine)) {
      // An animation or an incubation advances on timers: let them fire.
      QEventLoop loop;
      QTimer::singleShot(1, &loop, &QEventLoop::quit);
      loop.exec();
    }
  }
  return false;
}

bool settleShown(int limitMs) {
  bool settled = true;
  for (QWindow* shown : QGuiApplication::topLevelWindows()) {
    auto* window = qobject_cast<QQuickWindow*>(shown);
    if (!window || !window->isVisible()) continue;
    const QList<QQuickItem*> items = window->contentItem()->childItems();
    QQmlEngine* engine = items.isEmpty() ? nullptr : qmlEngine(items.first());
    settled = settle(window, engine, limitMs) && settled;
  }
  return settled;
}

}  // namespace layoutcheck
