/*
 * Turns a round-trip time into a bar fraction: 50 ms gives 0.5, 100 ms or more fills it, and
 * finite times keep at least 0.02.
 */
#include "ui/widgets/surfaces.h"

#include <algorithm>
#include <cmath>

double pingFraction(double rttMs) {
  if (!std::isfinite(rttMs)) return 0;
  return std::clamp(rttMs / 100.0, 0.02, 1.0);
}

double Surfaces::pingFraction(const QVariant& rttMs) const {
  if (!rttMs.isValid() || rttMs.isNull()) return 0;
  bool ok = false;
  const double v = rttMs.toDouble(&ok);
  return ok ? ::pingFraction(v) : 0;
}
