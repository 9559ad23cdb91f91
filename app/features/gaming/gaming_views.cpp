#include "gaming_views.h"

#include "friend_rules.h"

QColor GamingViews::toneColor(const MwPalette& pal, const QString& tone) const {
  if (tone == QLatin1String("green")) return pal.greenText;
  if (tone == QLatin1String("amber")) return pal.amberText;
  if (tone == QLatin1String("red")) return pal.redText;
  if (tone == QLatin1String("faint")) return pal.textFaint;
  if (tone == QLatin1String("violet")) return pal.violetText;
  if (tone == QLatin1String("violetMuted")) return pal.violetMuted;
  return pal.textMuted;
}

int GamingViews::gridColumns(double width, double minTile, double gap) const {
  return mw::gaming::autoGridColumns(width, minTile, gap);
}
