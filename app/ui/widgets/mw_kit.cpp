#include "ui/widgets/mw_kit.h"

#include <QJSEngine>

#include "ui/interaction_states.h"
#include "ui/mw_icons.h"
#include "ui/widgets/button_style.h"

MwKit* MwKit::create(QQmlEngine*, QJSEngine* engine) {
  return new MwKit(engine);
}

QStringList MwKit::iconNames() const {
  return mw::ui::iconNames();
}

QColor MwKit::stateColor(const MwPalette& pal, const QColor& base, int states) const {
  return mw::ui::stateColor(pal, base, states);
}

QVariantMap MwKit::focusRing(int states) const {
  const mw::ui::FocusRing ring = mw::ui::focusRing(states);
  return {{"visible", ring.visible}, {"spread", ring.spread}, {"color", ring.color}};
}

bool MwKit::isHovered(int states) const {
  return states & MwStates::hovered;
}
bool MwKit::isPressed(int states) const {
  return states & MwStates::pressed;
}

QColor MwKit::buttonFill(const MwPalette& pal, const QString& kind, int states) const {
  return mw::ui::buttonFill(buttonKindFromName(kind), pal, states);
}

QColor MwKit::buttonForeground(const MwPalette& pal, const QString& kind) const {
  return mw::ui::buttonColors(buttonKindFromName(kind), pal).foreground;
}

QColor MwKit::buttonBorder(const MwPalette& pal, const QString& kind) const {
  const QColor border = mw::ui::buttonColors(buttonKindFromName(kind), pal).border;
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
