#include "gaming_views.h"

#include <algorithm>
#include <cmath>

namespace mw::gaming {

int autoGridColumns(double width, double minTile, double gap) {
  if (!(width > 0) || !(minTile + gap > 0)) return 1;
  return std::max(1, static_cast<int>(std::floor((width + gap) / (minTile + gap))));
}

}  // namespace mw::gaming
