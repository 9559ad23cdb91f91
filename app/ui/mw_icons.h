#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// The app's stroke icons, drawn on a 24 x 24 grid.
enum class MwIcons {
  arrowRight,
  bell,
  check,
  chevronDown,
  chevronLeft,
  chevronRight,
  chevronUp,
  close,
  copy,
  devices,
  edit,
  eyeOff,
  friends,
  gamepad,
  globe,
  grid,
  inbox,
  info,
  key,
  laptop,
  logout,
  more,
  phone,
  plus,
  refresh,
  search,
  server,
  settings,
  share,
  shield,
  sidebar,
  star,
  stop,
  subnet,
  tablet,
  tv,
  userPlus,
};

namespace mw::ui {

// The icon's complete SVG document, stroked in black (views recolour it).
QString iconSvg(MwIcons icon);
// Directional icons are flipped horizontally in right-to-left text.
bool iconDirectional(MwIcons icon);
// Icons are named in QML by their enumerator name.
std::optional<MwIcons> iconFromName(QStringView name);
QStringList iconNames();

}  // namespace mw::ui
