#include "contrast_check.h"

#include "item_report.h"

// Qt's private headers still say `emit`, which the app's QT_NO_KEYWORDS
// turns off where this is built into the gallery.
#ifndef emit
#define emit
#define MW_CONTRAST_CHECK_EMIT
#endif
#include <private/qquickitem_p.h>
#include <private/qquickrectangle_p.h>
#ifdef MW_CONTRAST_CHECK_EMIT
#undef emit
#undef MW_CONTRAST_CHECK_EMIT
#endif

#include <QFont>
#include <QHash>
#include <QImage>
#include <QJSValue>
#include <QMultiHash>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace contrastcheck {
namespace {

using screencheck::isText;

constexpr double kText = 4.5;
constexpr double kLarge = 3.0;  // large text, outlines and focus rings
// Measuring rounds a colour a little; a ratio this close to its target passes.
constexpr double kTolerance = 0.03;
// How many pixels of a box are read at most, spread evenly over it.
constexpr double kSamples = 400;
// How close (sum of the three channel differences) a pixel of a text's box
// must be to the text's colour to count as the text rather than behind it.
constexpr int kOwnColour = 48;
// An opacity set in QML reads back as a float.
constexpr double kFadeRounding = 0.005;

bool isControl(const QQuickItem* item) {
  return item->inherits("MwPressableArea") || item->inherits("QQuickAbstractButton");
}

QString colourName(const QColor& c) {
  return c.name(QColor::HexRgb).toUpper();
}

double channel(double v) {
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// `top` at its alpha over an opaque `bottom`.
QColor over(const QColor& top, double alpha, const QColor& bottom) {
  const double a = std::clamp(alpha, 0.0, 1.0);
  return QColor::fromRgbF(static_cast<float>(a * top.redF() + (1 - a) * bottom.redF()),
                          static_cast<float>(a * top.greenF() + (1 - a) * bottom.greenF()),
                          static_cast<float>(a * top.blueF() + (1 - a) * bottom.blueF()));
}

// The most common colour among the pixels of `rects` (scene coordinates),
// leaving out those close to `own` where given; all of them when that
// leaves none.
class Backdrop {
 public:
  // The picture in one known format, read by scan line.
  Backdrop(const QImage& frame, double scale)
      : frame_(frame.convertToFormat(QImage::Format_RGB32)), scale_(scale) {}

  std::optional<QColor> of(const std::vector<QRectF>& rects, std::optional<QColor> own) const {
    double area = 0;
    for (const QRectF& r : rects) area += r.width() * r.height() * scale_ * scale_;
    const int step = std::max(1, static_cast<int>(std::sqrt(area / kSamples)));
    QHash<int, Bucket> all;
    QHash<int, Bucket> behind;
    const QRect image = frame_.rect();
    for (const QRectF& r : rects) {
      const QRect px =
          QRectF(r.x() * scale_, r.y() * scale_, r.width() * scale_, r.height() * scale_)
              .toAlignedRect() &
          image;
      for (int y = px.top(); y <= px.bottom(); y += step) {
        for (int x = px.left(); x <= px.right(); x += step) {
          const QRgb p = reinterpret_cast<const QRgb*>(frame_.constScanLine(y))[x];
          const int key = (qRed(p) >> 3) << 10 | (qGreen(p) >> 3) << 5 | (qBlue(p) >> 3);
          all[key].add(p);
          if (own && std::abs(qRed(p) - own->red()) + std::abs(qGreen(p) - own->green()) +
                             std::abs(qBlue(p) - own->blue()) <
                         kOwnColour)
            continue;
          behind[key].add(p);
        }
      }
    }
    const QHash<int, Bucket>& from = behind.isEmpty() ? all : behind;
    const Bucket* best = nullptr;
    for (const Bucket& b : from)
      if (!best || b.count > best->count) best = &b;
    if (!best) return std::nullopt;
    return QColor(static_cast<int>(best->r / best->count), static_cast<int>(best->g / best->count),
                  static_cast<int>(best->b / best->count));
  }

 private:
  struct Bucket {
    double r = 0, g = 0, b = 0;
    int count = 0;
    void add(QRgb p) {
      r += qRed(p);
      g += qGreen(p);
      b += qBlue(p);
      ++count;
    }
  };
  QImage frame_;
  double scale_;
};

// The pixels of the band `width` wide just outside `box`.
std::vector<QRectF> bandOutside(const QRectF& box, double from, double width) {
  const QRectF in = box.adjusted(-from, -from, from, from);
  const QRectF out = in.adjusted(-width, -width, width, width);
  return {QRectF(out.left(), out.top(), out.width(), width),
          QRectF(out.left(), in.bottom(), out.width(), width),
          QRectF(out.left(), in.top(), width, in.height()),
          QRectF(in.right(), in.top(), width, in.height())};
}

std::vector<QRectF> bandInside(const QRectF& box, double width) {
  return bandOutside(box.adjusted(width, width, -width, -width), 0, width);
}

// A colour a screen fixes below the usual target, for what an item holds
// in that colour: what it reads at (a text's ink, an outline's edge).
struct ColourWaiver {
  QRgb colour;
  double ratio;
};

struct Context {
  QRectF visible;
  int layer = 0;  // each route's frame and each popup draws over those before
  double opacity = 1;
  std::vector<ColourWaiver> waivers = {};  // from the items around
  std::optional<double> ownRatio = {};     // what the item itself draws needs only this
  bool disabled = false;                   // inside a control that cannot act
  const QQuickItem* control = nullptr;     // the nearest control around
  // What the innermost scroll area around shows; none outside one.
  QRectF scrollView = {};
};

// The target `needed` for something drawn in `colour`: lower where a waiver
// names that colour, or the item itself.
double target(double needed, const QColor& colour, const Context& context) {
  if (context.ownRatio) needed = std::min(needed, *context.ownRatio);
  for (const ColourWaiver& w : context.waivers)
    if (qRgb(colour.red(), colour.green(), colour.blue()) == w.colour)
      needed = std::min(needed, w.ratio);
  return needed;
}

QVariant plain(const QVariant& v) {
  return v.metaType() == QMetaType::fromType<QJSValue>() ? v.value<QJSValue>().toVariant() : v;
}

QVariantList paintedTexts(const QQuickItem* item) {
  const QVariant v = item->property("paintedTexts");
  if (!v.isValid()) return {};
  return plain(v).toList();
}

// Pixels of the picture per unit of the scene: a display scale of 125 % or
// 150 % gives a fraction.
double scaleOf(const QQuickWindow* window, const QImage& frame) {
  if (window->width() <= 0) return 1;
  return static_cast<double>(frame.width()) / window->width();
}

class Walker {
 public:
  Walker(QQuickWindow* window, const QImage& frame)
      : window_(window), backdrop_(frame, scaleOf(window, frame)) {}

  QList<Fault> run() {
    walk(window_->contentItem(), Context{QRectF(0, 0, window_->width(), window_->height())});
    // What a later layer covers (a dialog's barrier, a page pushed over
    // another) is not what a person reads now.
    for (const Pending& p : pending_) {
      const bool covered = std::any_of(covers_.begin(), covers_.end(), [&p](const Cover& c) {
        return c.layer > p.layer && c.rect.contains(p.rect);
      });
      if (!covered) p.measure();
    }
    return faults_;
  }

 private:
  struct Pending {
    int layer;
    QRectF rect;
    std::function<void()> measure;
  };
  struct Cover {
    int layer;
    QRectF rect;
  };

  void later(const Context& context, const QRectF& rect, std::function<void()> measure) {
    pending_.push_back({context.layer, rect & context.visible, std::move(measure)});
  }

  void walk(QQuickItem* item, Context context) {
    context.ownRatio.reset();
    // A ring shows only while its control has the keyboard's focus; what it
    // would be drawn on is there already.
    if (item->property("focusRingColor").isValid()) {
      if (!context.disabled) ring(item, context);
      return;
    }
    if (!item->isVisible() || QQuickItemPrivate::get(item)->culled) return;
    // A designed fade is left out, and one below it is a fault of its own
    // rather than of each text it holds.
    const std::optional<double> designedFade = waive(item, context);
    if (!designedFade)
      context.opacity *= item->opacity();
    else if (item->opacity() + kFadeRounding < *designedFade)
      add(Kind::Waiver, QStringLiteral("waiver: %1 is faded to %2, below the %3 its screen fixes")
                            .arg(screencheck::reportName(item, item->property("text").toString()))
                            .arg(item->opacity(), 0, 'f', 2)
                            .arg(*designedFade, 0, 'f', 2));
    if (context.opacity <= 0) return;
    if (item->property("layoutLayer").toBool()) context.layer = ++layers_;
    if (isControl(item)) {
      context.control = item;
      if (!item->isEnabled()) context.disabled = true;
    }
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (context.layer > 0 && item->inherits("QQuickRectangle") &&
        item->property("color").value<QColor>().alpha() > 0)
      covers_.push_back({context.layer, box & context.visible});
    if (context.control && isText(item) && !item->property("text").toString().isEmpty())
      labels_.insert(context.control, item->mapRectToScene(item->boundingRect()));
    if (!context.disabled && box.intersects(context.visible)) {
      if (isText(item)) text(item, box, context);
      for (const QVariant& v : paintedTexts(item)) painted(item, v.toMap(), context);
      if (context.control && item->inherits("QQuickRectangle")) outline(item, box, context);
    }
    Context inner = context;
    if (item->clip()) inner.visible &= box;
    if (item->inherits("QQuickFlickable")) inner.scrollView = box & inner.visible;
    const bool overlay = item->inherits("QQuickOverlay");
    for (QQuickItem* child : item->childItems()) {
      if (overlay) inner.layer = ++layers_;
      walk(child, inner);
    }
  }

  void add(Kind kind, QString line) { faults_.append({kind, std::move(line)}); }

  // Reads the item's `designedContrast` into the context: a ratio for what
  // the item draws itself or for a colour it holds. Gives the fade it
  // fixes, if it names one. A waiver that names nothing is a fault: it
  // would hide all the item holds.
  std::optional<double> waive(const QQuickItem* item, Context& context) {
    const QVariant v = plain(item->property("designedContrast"));
    if (!v.isValid() || v.isNull() || (v.metaType() == QMetaType::fromType<bool>() && !v.toBool()))
      return std::nullopt;
    const QVariantMap m = v.toMap();
    const QVariant opacity = m.value(QStringLiteral("opacity"));
    const QVariant ratio = m.value(QStringLiteral("ratio"));
    if (!opacity.isValid() && !ratio.isValid()) {
      add(Kind::Waiver,
          QStringLiteral("waiver: %1 names neither the opacity nor the ratio its screen fixes")
              .arg(screencheck::reportName(item, item->property("text").toString())));
      return std::nullopt;
    }
    if (ratio.isValid()) {
      const QVariant colour = m.value(QStringLiteral("color"));
      if (colour.isValid()) {
        const QColor c = colour.value<QColor>();
        context.waivers.push_back({qRgb(c.red(), c.green(), c.blue()), ratio.toDouble()});
      } else {
        context.ownRatio = ratio.toDouble();
      }
    }
    if (!opacity.isValid()) return std::nullopt;
    return opacity.toDouble();
  }

  void measureText(const QString& name, const QRectF& drawn, QColor colour, const QFont& font,
                   const Context& context) {
    const QRectF shown = drawn & context.visible;
    if (shown.isEmpty()) return;
    later(context, shown, [=, this] { measureTextNow(name, shown, colour, font, context); });
  }

  void measureTextNow(const QString& name, const QRectF& shown, QColor colour, const QFont& font,
                      const Context& context) {
    const double alpha = colour.alphaF() * context.opacity;
    colour.setAlpha(255);
    // The glyphs' box and a little around it: a small text's box is mostly
    // glyphs and their smoothed edges.
    std::vector<QRectF> where = bandOutside(shown, 0, 2);
    for (QRectF& r : where) r &= context.visible;
    where.push_back(shown);
    const std::optional<QColor> behind = backdrop_.of(where, colour);
    if (!behind) return;
    const QColor seen = over(colour, alpha, *behind);
    const double px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72;
    const bool large = px >= 18 || (px >= 14 && font.weight() >= QFont::Bold);
    const double needed = target(large ? kLarge : kText, colour, context);
    const double r = ratio(seen, *behind);
    if (r + kTolerance >= needed) return;
    add(Kind::Text, QStringLiteral("text: %1 is %2:1 (%3 on %4), needs %5:1")
                        .arg(name)
                        .arg(r, 0, 'f', 1)
                        .arg(colourName(seen), colourName(*behind))
                        .arg(needed, 0, 'f', 1));
  }

  void text(const QQuickItem* item, const QRectF& box, const Context& context) {
    const QString words = item->property("text").toString().simplified();
    if (words.isEmpty()) return;
    const QRectF drawn =
        item->inherits("QQuickText") ? item->mapRectToScene(item->boundingRect()) : box;
    measureText(screencheck::reportName(item, words), drawn,
                item->property("color").value<QColor>(), item->property("font").value<QFont>(),
                context);
  }

  void painted(const QQuickItem* item, const QVariantMap& m, const Context& context) {
    const QString words = m.value(QStringLiteral("text")).toString().simplified();
    const QVariant colour = m.value(QStringLiteral("color"));
    if (words.isEmpty() || !colour.isValid()) return;
    const QRectF drawn = item->mapRectToScene(QRectF(
        m.value(QStringLiteral("x")).toDouble(), m.value(QStringLiteral("y")).toDouble(),
        m.value(QStringLiteral("width")).toDouble(), m.value(QStringLiteral("height")).toDouble()));
    QFont font;
    font.setPixelSize(std::max(1, m.value(QStringLiteral("pixelSize"), 12).toInt()));
    font.setWeight(static_cast<QFont::Weight>(m.value(QStringLiteral("weight"), 400).toInt()));
    measureText(screencheck::reportName(item, {}) + QStringLiteral(" painting \"%1\"").arg(words),
                drawn, colour.value<QColor>(), font, context);
  }

  QString controlName(const QQuickItem* control) const {
    return screencheck::reportName(control, {}, control->property("semanticsLabel").toString());
  }

  // A bordered box with no fill of its own is all that shows where the
  // control is.
  void outline(const QQuickItem* item, const QRectF& box, const Context& context) {
    // A border is drawn only once set (a pen of its own, isValid()).
    const auto* border = qobject_cast<QQuickPen*>(item->property("border").value<QObject*>());
    if (!border || !border->isValid() || border->width() < 1) return;
    QColor colour = border->color();
    if (colour.alpha() == 0) return;
    if (item->property("color").value<QColor>().alphaF() > 0.1) return;
    later(context, box, [=, this] {
      // A box around the control's own words: the words say what it is.
      for (const QRectF& label : labels_.values(context.control))
        if (box.contains(label)) return;
      outlineNow(box, colour, context);
    });
  }

  void outlineNow(const QRectF& box, QColor colour, const Context& context) {
    const std::optional<QColor> around = backdrop_.of(bandOutside(box, 1, 2), std::nullopt);
    if (!around) return;
    const double alpha = colour.alphaF() * context.opacity;
    colour.setAlpha(255);
    const QColor seen = over(colour, alpha, *around);
    const double r = ratio(seen, *around);
    const double needed = target(kLarge, colour, context);
    if (r + kTolerance >= needed) return;
    add(Kind::Outline, QStringLiteral("outline: %1 is %2:1 (%3 on %4), needs %5:1")
                           .arg(controlName(context.control))
                           .arg(r, 0, 'f', 1)
                           .arg(colourName(seen), colourName(*around))
                           .arg(needed, 0, 'f', 1));
  }

  void ring(const QQuickItem* item, const Context& context) {
    const auto* target = item->property("target").value<QQuickItem*>();
    if (!target || !target->isVisible()) return;
    const QRectF box = target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
    if (!box.intersects(context.visible)) return;
    // Partly scrolled out, the control is scrolled into view before its
    // ring shows: the keyboard walk measures it there.
    if (!context.scrollView.isNull() && !context.scrollView.contains(box)) return;
    later(context, box, [=, this] { ringNow(item, box, context); });
  }

  void ringNow(const QQuickItem* item, const QRectF& box, const Context& context) {
    const double gap = item->property("focusRingGap").toDouble();
    const double spread = std::max(1.0, item->property("focusRingSpread").toDouble());
    QColor colour = item->property("focusRingColor").value<QColor>();
    const double alpha = colour.alphaF() * context.opacity;
    colour.setAlpha(255);
    const QString name = context.control ? controlName(context.control) : QStringLiteral("an item");
    const auto against = [&](const std::optional<QColor>& next, const char* where) {
      if (!next) return;
      const QColor seen = over(colour, alpha, *next);
      const double r = ratio(seen, *next);
      const double needed = target(kLarge, colour, context);
      if (r + kTolerance >= needed) return;
      add(Kind::FocusRing, QStringLiteral("focus ring: the ring of %1 is %2:1 against %3 (%4 on "
                                          "%5), needs %6:1")
                               .arg(name)
                               .arg(r, 0, 'f', 1)
                               .arg(QLatin1String(where), colourName(seen), colourName(*next))
                               .arg(needed, 0, 'f', 1));
    };
    against(backdrop_.of(bandOutside(box, gap + spread + 1, 2), std::nullopt), "what surrounds it");
    if (gap < 1) against(backdrop_.of(bandInside(box, 2), std::nullopt), "the control's edge");
  }

  QQuickWindow* window_;
  Backdrop backdrop_;
  int layers_ = 0;
  std::vector<Pending> pending_;
  std::vector<Cover> covers_;
  QMultiHash<const QQuickItem*, QRectF> labels_;  // each control's texts
  QList<Fault> faults_;
};

}  // namespace

double ratio(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QList<Fault> check(QQuickWindow* window, const QImage& frame) {
  if (frame.isNull()) return {{Kind::Text, QStringLiteral("contrast: the window gave no picture")}};
  return Walker(window, frame).run();
}

QString describe(const QList<Fault>& faults) {
  QStringList lines;
  for (const Fault& f : faults) lines << f.line;
  return lines.join(QLatin1Char('\n'));
}

}  // namespace contrastcheck
