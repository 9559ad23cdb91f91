/*
 * Gives QML one object for the look and focus rules of the controls. The methods for colours,
 * sizes and metrics keep no state: they hand their arguments to the mw::ui functions and repack
 * the results for QML. The rest work on the item tree they are given, moving or remembering focus,
 * setting widths, scrolling by key and hiding items from accessibility. keptFocusName and
 * keepFocusFor form a pair: the name read from one scope can be used to set the focus again later.
 */
#include "ui/widgets/mw_kit.h"

#include <private/qquickaccessibleattached_p.h>
#include <private/qquickitem_p.h>
#include <private/qquickrectangle_p.h>
#include <QJSEngine>
#include <QKeyEvent>
#include <QQuickItem>
#include <QTextDocumentFragment>

#include "ui/focus_follow.h"
#include "ui/focus_layer.h"
#include "ui/interaction_states.h"
#include "ui/mw_icons.h"
#include "ui/widgets/button_style.h"
#include "ui/widgets/control_style.h"
#include "ui/widgets/hex_color.h"

MwKit* MwKit::create(QQmlEngine*, QJSEngine* engine) {
  return new MwKit(engine);
}

QStringList MwKit::iconNames() const {
  return mw::ui::iconNames();
}

QString MwKit::plainText(const QString& styled) const {
  return QTextDocumentFragment::fromHtml(styled).toPlainText();
}

QColor MwKit::stateColor(const MwPalette& pal, const QColor& base, int states) const {
  return mw::ui::stateColor(pal, base, states);
}

// Falls back to the fill for a null box, an item that is not a Rectangle, a zero width or a fully
// transparent border.
QColor MwKit::boxEdge(QQuickItem* box, const QColor& fill, const QColor& border,
                      double borderWidth) const {
  // A rectangle's border is drawn only once set: its pen is then valid.
  auto* rectangle = qobject_cast<QQuickRectangle*>(box);
  if (rectangle && borderWidth > 0 && border.alpha() > 0 && rectangle->border()->isValid())
    return border;
  return fill;
}

void MwKit::fitWidth(QQuickItem* box, double width) const {
  if (!box) return;
  for (QQuickItem* child : box->childItems()) child->setWidth(width);
}

// Looks at direct children only, hidden ones too, and does not stop at a match, so the name should
// be unique among them.
void MwKit::focusChild(QQuickItem* box, const QString& name) const {
  if (!box) return;
  for (QQuickItem* child : box->childItems())
    if (child->objectName() == name) child->forceActiveFocus();
}

// Searches depth first and takes the first match that is visible and enabled; a hidden item rules
// out its whole subtree. An empty name is refused because it would match every item without an
// objectName.
bool MwKit::focusNamed(QQuickItem* box, const QString& name) const {
  if (!box || name.isEmpty()) return false;
  for (QQuickItem* child : box->childItems()) {
    if (!child->isVisible()) continue;
    if (child->objectName() == name && child->isEnabled()) {
      child->forceActiveFocus();
      return true;
    }
    if (focusNamed(child, name)) return true;
  }
  return false;
}

bool MwKit::focusFirstStop(QQuickItem* box) const {
  if (!box) return false;
  QQuickItem* first = QQuickItemPrivate::nextPrevItemInTabFocusChain(box, true);
  // The tab chain can lead out of the box when nothing inside takes focus. The box is not its own
  // ancestor, so it does not count as a stop either.
  if (first == nullptr || !box->isAncestorOf(first)) return false;
  first->forceActiveFocus(Qt::TabFocusReason);
  return true;
}

// Follows each scope's remembered focus item inward to the innermost one, which works even while
// the scope lacks active focus. The result is empty if nothing inside holds focus, or if that item
// has no objectName.
QString MwKit::keptFocusName(QQuickItem* scope) const {
  QQuickItem* at = scope;
  while (at != nullptr && at->isFocusScope() && at->scopedFocusItem() != nullptr)
    at = at->scopedFocusItem();
  return at != nullptr && at != scope ? at->objectName() : QString();
}

namespace {

// Matches as focusNamed does, but returns the item and leaves the focus alone. The box must not be
// null.
QQuickItem* shownNamed(QQuickItem* box, const QString& name) {
  for (QQuickItem* child : box->childItems()) {
    if (!child->isVisible()) continue;
    if (child->objectName() == name && child->isEnabled()) return child;
    if (QQuickItem* found = shownNamed(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

// Sets which item will have focus once its layer becomes active, using setFocus rather than
// forceActiveFocus so that the keyboard is not pulled away from where it is now.
bool MwKit::keepFocusFor(QQuickItem* box, const QString& name) const {
  if (!box) return false;
  QQuickItem* item = name.isEmpty() ? nullptr : shownNamed(box, name);
  // Reached both without a name and when the named item is gone, hidden or disabled: the first tab
  // stop inside the box stands in for it.
  if (item == nullptr) {
    item = QQuickItemPrivate::nextPrevItemInTabFocusChain(box, true);
    if (item == nullptr || !box->isAncestorOf(item)) return false;
  }
  // The item is its scope's focus, and each scope up to its layer its own
  // scope's: the layer hands the keyboard down that path when it gets it.
  item->setFocus(true);
  // The walk ends below the nearest FocusLayer, whose own focus is left untouched; without one it
  // runs up to the root.
  for (QQuickItem* at = item->parentItem(); at != nullptr && !qobject_cast<FocusLayer*>(at);
       at = at->parentItem())
    if (at->isFocusScope()) at->setFocus(true);
  return true;
}

bool MwKit::scrollByKey(QQuickItem* flickable, int key) const {
  if (!flickable) return false;
  // The event lives only for this call and carries no modifiers, so the key is handled as if
  // pressed alone.
  const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
  return FocusFollow::scrollByKey(flickable, &event, true);
}

void MwKit::keepClear(QQuickItem* item, QQuickItem* cover) const {
  FocusFollow::keepClear(item, cover);
}

void MwKit::hideSemantics(QQuickItem* box) const {
  if (!box) return;
  for (QQuickItem* child : box->childItems()) {
    // Passing true creates the attached object where an item has none, so items that declare no
    // accessibility are marked as well. Only children present now are reached, not the box itself;
    // items added later need another call.
    if (auto* semantics = qobject_cast<QQuickAccessibleAttached*>(
            qmlAttachedPropertiesObject<QQuickAccessibleAttached>(child, true)))
      semantics->setIgnored(true);
    hideSemantics(child);
  }
}

FocusRingLook MwKit::focusRing(const MwPalette& pal, int states, const QColor& fill) const {
  const mw::ui::FocusRing ring = mw::ui::focusRing(pal, states, fill);
  // The values are matched by position, so their order must follow the fields of FocusRingLook.
  // The same holds for the other look structs returned below.
  return {ring.visible, ring.spread, ring.color, ring.gap};
}

QColor MwKit::focusColor(const MwPalette& pal) const {
  return mw::ui::focusColor(pal);
}

bool MwKit::isHovered(int states) const {
  // The states are bit flags, so hovered and pressed can both be set at once.
  return states & MwStates::hovered;
}
bool MwKit::isPressed(int states) const {
  return states & MwStates::pressed;
}

QColor MwKit::buttonFill(const MwPalette& pal, ButtonKind::Value kind, int states) const {
  return mw::ui::buttonFill(kind, pal, states);
}

QColor MwKit::buttonForeground(const MwPalette& pal, ButtonKind::Value kind) const {
  return mw::ui::buttonColors(kind, pal).foreground;
}

QColor MwKit::buttonBorder(const MwPalette& pal, ButtonKind::Value kind) const {
  const QColor border = mw::ui::buttonColors(kind, pal).border;
  // An invalid QColor still reads as opaque black by its components, so a kind without a border
  // gets an explicit transparent colour.
  return border.isValid() ? border : QColor(Qt::transparent);
}

double MwKit::buttonRadius(double height) const {
  return mw::ui::buttonRadius(height);
}
double MwKit::buttonSidePadding(double height) const {
  return mw::ui::buttonSidePadding(height);
}
double MwKit::buttonIconSize(double fontSize) const {
  return mw::ui::buttonIconSize(fontSize);
}
double MwKit::buttonOpacity(bool enabled, bool loading) const {
  return mw::ui::buttonOpacity(enabled, loading);
}
QString MwKit::badgeText(int count) const {
  return mw::ui::badgeText(count);
}
double MwKit::badgeTop(double boxSize, double iconSize) const {
  return mw::ui::badgeTop(boxSize, iconSize);
}
double MwKit::badgeEnd(double boxSize, double iconSize) const {
  return mw::ui::badgeEnd(boxSize, iconSize);
}

QColor MwKit::hexColor(const QString& text) const {
  return mw::ui::hexColor(text);
}

ChipLook MwKit::chipMetrics(ChipSize::Value size) const {
  const auto m = mw::ui::chipMetrics(size);
  return {m.padH, m.padV, m.fontSize, m.dot, m.gap};
}

ToggleLook MwKit::toggleMetrics(bool large) const {
  const auto m = mw::ui::toggleMetrics(large);
  return {m.trackWidth, m.trackHeight, m.padding, m.knob};
}

QColor MwKit::toggleTrack(const MwPalette& pal, bool on, int states) const {
  return mw::ui::toggleTrack(pal, on, states);
}
QColor MwKit::toggleKnob(const MwPalette& pal, bool on) const {
  return mw::ui::toggleKnob(pal, on);
}
double MwKit::toggleKnobX(bool on, bool large, bool rtl) const {
  return mw::ui::toggleKnobX(on, large, rtl);
}
double MwKit::checkRadius(double size) const {
  return mw::ui::checkRadius(size);
}
QColor MwKit::checkBorder(const MwPalette& pal, int states) const {
  return mw::ui::checkBorder(pal, states);
}

SegmentedLook MwKit::segmentedStyle(const MwPalette& pal, SegmentStyle::Value style) const {
  const auto s = mw::ui::segmentedStyle(style, pal);
  // As in buttonBorder, a style without a track border yields transparent rather than an invalid
  // colour.
  return {s.trackFill,     s.trackBorder.isValid() ? s.trackBorder : QColor(Qt::transparent),
          s.trackPadding,  s.trackRadius,
          s.segmentRadius, s.selectedFill,
          s.selectedText,  s.selectedWeight};
}

QColor MwKit::segmentFill(const MwPalette& pal, SegmentStyle::Value style, bool selected,
                          int states) const {
  // The palette comes first in the kit's methods but second here, after the style.
  return mw::ui::segmentFill(style, pal, selected, states);
}
