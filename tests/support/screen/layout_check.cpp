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
#include <private/qquickrectangle_p.h>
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
#include <QJSValue>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace layoutcheck {
namespace {

// How far two rectangles may meet, both ways, before they overlap.
constexpr double kOverlapSlack = 2.0;
// Rounding a layout may do to a width or an edge.
constexpr double kRounding = 1.0;
// The widest spacing the kit sets between neighbours in a row, or between a
// row's edge and its first item (a table cell's padding on both sides of a
// column line): a gap counts as free room only past it.
constexpr double kSpacing = 32.0;

using screencheck::isText;

QRectF grown(const QRectF& r) {
  return r.adjusted(-kRounding, -kRounding, kRounding, kRounding);
}

bool isControl(const QQuickItem* item) {
  return item->inherits("MwPressableArea") || item->inherits("QQuickAbstractButton");
}

// Whether an item is an instance of the QML type `type` (a type declared in
// a .qml file names its class `type_QMLTYPE_n`).
bool isA(const QQuickItem* item, QLatin1StringView type) {
  for (const QMetaObject* m = item->metaObject(); m; m = m->superClass()) {
    const QLatin1StringView name(m->className());
    if (name == type ||
        (name.startsWith(type) && name.sliced(type.size()).startsWith(QLatin1StringView("_QML"))))
      return true;
  }
  return false;
}

// A picture: an image, an icon or a letter avatar.
bool isPicture(const QQuickItem* item) {
  return item->inherits("QQuickImage") || item->inherits("MwIconPainter") ||
         isA(item, QLatin1StringView("MwAvatar"));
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
  QString painted = {};  // a text the item paints itself: its name in a fault line
};

// Something that draws in the scene, for the free room beside a cut text.
struct Drawn {
  const QQuickItem* item;
  QRectF rect;  // what of it shows
  int layer;
};

// A text that was cut, to look beside it once every item is known.
struct Cut {
  const QQuickItem* item;
  QString name;
  QRectF rect;     // what of it shows
  double missing;  // what it lacks of its own width
  int layer;
};

// Whether a plain item shows anything of itself: a rectangle only with a
// fill or an outline that can be seen.
bool drawsItself(const QQuickItem* item) {
  if (!(item->flags() & QQuickItem::ItemHasContents)) return false;
  if (!item->inherits("QQuickRectangle")) return true;
  if (item->property("color").value<QColor>().alpha() > 0) return true;
  // A border is drawn only once set (a pen of its own, isValid()).
  const auto* border = qobject_cast<QQuickPen*>(item->property("border").value<QObject*>());
  return border && border->isValid() && border->color().alpha() > 0;
}

// The texts and marks an item paints itself (a drawing with labels), as it
// publishes them: `paintedTexts`, maps of text, x, y, width, height (its
// box, item coordinates), implicitWidth (what it needs) and truncated;
// `paintedMarks`, rectangles.
QVariantList paintedList(const QQuickItem* item, const char* name) {
  const QVariant v = item->property(name);
  if (!v.isValid()) return {};
  return v.metaType() == QMetaType::fromType<QJSValue>() ? v.value<QJSValue>().toVariant().toList()
                                                         : v.toList();
}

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
    for (const Cut& cut : cuts_) besideCut(cut);
    compare(texts_, texts_);
    compare(controls_, controls_);
    // A text inside a control's area is the control's own (a row's title
    // over the row's tap target).
    compare(texts_, solids_, true);
    return faults_;
  }

 private:
  void add(Kind kind, QString line) { faults_.append({kind, std::move(line)}); }

  // The width the item's screen fixes for its text, from its `designedCut`:
  // at that width or wider it may be cut beside room. A waiver that names
  // no width, or that an item holding no text of its own carries (it would
  // waive no one), is a fault and waives nothing.
  std::optional<double> fixedWidth(const QQuickItem* item) {
    QVariant v = item->property("designedCut");
    if (v.metaType() == QMetaType::fromType<QJSValue>()) v = v.value<QJSValue>().toVariant();
    if (!v.isValid() || v.isNull() || (v.metaType() == QMetaType::fromType<bool>() && !v.toBool()))
      return std::nullopt;
    const QVariant width = v.toMap().value(QStringLiteral("width"));
    if (!width.isValid()) {
      add(Kind::Waiver,
          QStringLiteral("waiver: %1 names no width its screen fixes").arg(nameOf(item)));
      return std::nullopt;
    }
    if (!isText(item) && !item->property("paintedTexts").isValid()) {
      add(Kind::Waiver,
          QStringLiteral("waiver: %1 fixes a width but draws no text").arg(nameOf(item)));
      return std::nullopt;
    }
    return width.toDouble();
  }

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
    if (item->inherits("MwPressableArea")) pressableBox(item, box, context);
    const std::optional<double> fixed = fixedWidth(item);
    if (isText(item) && !shownText(item).isEmpty()) text(item, box, context, fixed);
    if (!isText(item) && drawsItself(item) && box.intersects(context.visible))
      drawn_.push_back({item, box & context.visible, context.layer});
    painted(item, context, fixed);
    if (isControl(item) && item->isEnabled() && box.intersects(context.visible))
      controls_.push_back({item, box & context.visible, context.layer, context.designed});
    // What a text may not be drawn over: a control (one that cannot act is
    // drawn all the same) or a picture.
    if ((isControl(item) || isPicture(item)) && box.intersects(context.visible))
      solids_.push_back({item, box & context.visible, context.layer, context.designed});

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

  // A pressable sizes its content from the content's natural size: a box
  // that gives none is 0 px and draws none of its fill.
  void pressableBox(const QQuickItem* item, const QRectF& box, const Context& context) {
    const auto* content = item->property("contentItem").value<QQuickItem*>();
    if (content == nullptr || item->width() <= 0 || item->height() <= 0 ||
        !box.intersects(context.visible))
      return;
    if (content->width() <= 0 || content->height() <= 0)
      add(Kind::Collapsed, QStringLiteral("collapsed: the box of %1 is %2 x %3 inside it at %4")
                               .arg(nameOf(item))
                               .arg(content->width())
                               .arg(content->height())
                               .arg(rectText(box)));
  }

  void text(QQuickItem* item, const QRectF& box, const Context& context,
            std::optional<double> fixed) {
    if (item->width() <= 0 || item->height() <= 0) {
      if (context.visible.contains(box.topLeft()))
        add(Kind::Collapsed,
            QStringLiteral("collapsed: %1 is %2").arg(nameOf(item), rectText(box)));
      return;
    }
    const QRectF drawn = drawnRect(item);
    if (!drawn.intersects(context.visible)) return;  // scrolled or clipped away
    drawn_.push_back({item, drawn & context.visible, context.layer});
    if (item->inherits("QQuickText") && item->property("truncated").toBool()) {
      if (item->width() >= item->implicitWidth() - kRounding) {
        add(Kind::CutWithRoom,
            QStringLiteral("cut with room: %1 is cut at %2 wide though it needs %3")
                .arg(nameOf(item))
                .arg(item->width())
                .arg(item->implicitWidth()));
      } else if (!fixed || item->width() + kRounding < *fixed) {
        cuts_.push_back({item, nameOf(item), drawn & context.visible,
                         item->implicitWidth() - item->width(), context.layer});
      }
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

  // The texts and marks an item paints: its marks draw like items, its
  // texts are texts (cut, overlapping, past a clip) like any other.
  void painted(const QQuickItem* item, const Context& context, std::optional<double> fixed) {
    for (const QVariant& v : paintedList(item, "paintedMarks")) {
      const QRectF r = item->mapRectToScene(v.toRectF());
      if (r.intersects(context.visible))
        drawn_.push_back({item, r & context.visible, context.layer});
    }
    for (const QVariant& v : paintedList(item, "paintedTexts")) {
      const QVariantMap m = v.toMap();
      const QString words = m.value(QStringLiteral("text")).toString().simplified();
      if (words.isEmpty()) continue;
      const QRectF r = item->mapRectToScene(QRectF(m.value(QStringLiteral("x")).toDouble(),
                                                   m.value(QStringLiteral("y")).toDouble(),
                                                   m.value(QStringLiteral("width")).toDouble(),
                                                   m.value(QStringLiteral("height")).toDouble()));
      if (!r.intersects(context.visible)) continue;
      const QString name = screencheck::reportName(item, {}) +
                           QStringLiteral(" painting \"%1\"").arg(words.left(48));
      const double missing = m.value(QStringLiteral("implicitWidth")).toDouble() - r.width();
      if (m.value(QStringLiteral("truncated")).toBool() && missing > kRounding &&
          (!fixed || r.width() + kRounding < *fixed))
        cuts_.push_back({item, name, r & context.visible, missing, context.layer});
      if (context.bounds) {
        const QRectF& b = *context.bounds;
        if (r.left() < b.left() - kRounding || r.right() > b.right() + kRounding ||
            r.top() < b.top() - kRounding || r.bottom() > b.bottom() + kRounding)
          add(Kind::Outside, QStringLiteral("outside: %1 at %2 extends past %3")
                                 .arg(name, rectText(r), rectText(b)));
      }
      drawn_.push_back({item, r & context.visible, context.layer});
      texts_.push_back({item, r & context.visible, context.layer, context.designed, name});
    }
  }

  // A text cut while its row has room: the free width across the row's
  // band, within the smallest drawn thing behind the text (its cell, row or
  // card), that no other item draws in, less the spacing of each gap.
  void besideCut(const Cut& cut) {
    const QRectF& r = cut.rect;
    const auto contains = [&r](const QRectF& box) {
      return box.adjusted(-kRounding, -kRounding, kRounding, kRounding).contains(r);
    };
    QRectF bounds(0, 0, window_->width(), window_->height());
    for (const Drawn& d : drawn_) {
      if (d.layer != cut.layer || d.item == cut.item || !contains(d.rect)) continue;
      if (d.rect.width() * d.rect.height() < bounds.width() * bounds.height()) bounds = d.rect;
    }
    // What draws across the band, as spans of x inside the bounds.
    std::vector<std::pair<double, double>> spans{{r.left(), r.right()}};
    for (const Drawn& d : drawn_) {
      if (d.layer != cut.layer || contains(d.rect)) continue;
      if (d.item == cut.item && d.rect == r) continue;
      const double high = std::min(d.rect.bottom(), r.bottom()) - std::max(d.rect.top(), r.top());
      if (high <= kOverlapSlack) continue;
      const double left = std::max(d.rect.left(), bounds.left());
      const double right = std::min(d.rect.right(), bounds.right());
      if (right > left) spans.emplace_back(left, right);
    }
    std::sort(spans.begin(), spans.end());
    double free = 0;
    double reached = bounds.left();
    for (const auto& [left, right] : spans) {
      free += std::max(0.0, left - reached - kSpacing);
      reached = std::max(reached, right);
    }
    free += std::max(0.0, bounds.right() - reached - kSpacing);
    if (free + kRounding < cut.missing) return;
    add(Kind::CutBesideRoom,
        QStringLiteral("cut beside free space: %1 lacks %2 px while its row at %3 has %4 px free")
            .arg(cut.name)
            .arg(std::round(cut.missing))
            .arg(rectText(bounds))
            .arg(std::round(free)));
  }

  // Each of `first` with each of `second`; within one list, each pair once.
  // `byArea`: one that lies inside the other's area is not an overlap.
  void compare(const std::vector<Seen>& first, const std::vector<Seen>& second,
               bool byArea = false) {
    const bool same = &first == &second;
    for (size_t i = 0; i < first.size(); ++i) {
      const Seen& a = first[i];
      if (a.designed) continue;
      for (size_t j = same ? i + 1 : 0; j < second.size(); ++j) {
        const Seen& b = second[j];
        if (b.designed || a.layer != b.layer) continue;
        const QRectF both = a.rect & b.rect;
        if (both.width() <= kOverlapSlack || both.height() <= kOverlapSlack) continue;
        if (a.item->isAncestorOf(b.item) || b.item->isAncestorOf(a.item)) continue;
        if (byArea && (grown(a.rect).contains(b.rect) || grown(b.rect).contains(a.rect))) continue;
        if (a.item == b.item && a.painted.isEmpty()) continue;
        add(Kind::Overlap,
            QStringLiteral("overlap: %1 at %2 and %3 at %4")
                .arg(a.painted.isEmpty() ? nameOf(a.item) : a.painted, rectText(a.rect),
                     b.painted.isEmpty() ? nameOf(b.item) : b.painted, rectText(b.rect)));
      }
    }
  }

  QQuickWindow* window_;
  int layers_ = 0;
  std::vector<Seen> texts_;
  std::vector<Seen> controls_;
  std::vector<Seen> solids_;  // controls and pictures, for the texts drawn over them
  std::vector<Drawn> drawn_;
  std::vector<Cut> cuts_;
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

// An item whose picture is painted off the UI thread and not yet landed.
bool painting(const QQuickItem* item) {
  const QMetaObject* meta = item->metaObject();
  const int index = meta->indexOfProperty("painting");
  if (index >= 0 && meta->property(index).read(item).toBool()) return true;
  const QList<QQuickItem*> children = item->childItems();
  return std::any_of(children.begin(), children.end(), painting);
}

bool busy(QQuickWindow* window, QQmlEngine* engine) {
  if (!QQuickWindowPrivate::get(window)->itemsToPolish.isEmpty()) return true;
  if (painting(window->contentItem())) return true;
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
