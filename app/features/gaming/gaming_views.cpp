#include "gaming_views.h"

#include "friend_rules.h"

int GamingViews::gridColumns(double width, double minTile, double gap) const {
  return mw::gaming::autoGridColumns(width, minTile, gap);
}
