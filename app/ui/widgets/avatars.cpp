/*
 * Passes each call on to the functions in mw::ui::avatar and converts only the types: packed QRgb
 * values become QColor, and a plain number becomes an optional one.
 */
#include "ui/widgets/avatars.h"

#include "ui/widgets/avatar_style.h"

namespace avatar = mw::ui::avatar;

QString Avatars::letter(const QString& name) const {
  return avatar::letter(name);
}

QColor Avatars::background(int n) const {
  return QColor::fromRgba(avatar::colours(n).background);
}

QColor Avatars::letterColor(int n) const {
  return QColor::fromRgba(avatar::colours(n).letter);
}

double Avatars::fontSize(double size, double given) const {
  // Zero or less becomes nullopt, which lets the size choose 12, 15 or 17; passing it on as a
  // value would make it the font size.
  return avatar::fontSize(size, given > 0 ? std::optional<double>(given) : std::nullopt);
}

int Avatars::shownCount(int users, int maxCount) const {
  return avatar::shownCount(users, maxCount);
}

double Avatars::stackWidth(int users, double size, int maxCount) const {
  return avatar::stackWidth(users, size, maxCount);
}

double Avatars::stackOffset(int index, double size) const {
  return avatar::stackOffset(index, size);
}
