#pragma once
// Tests of local-time rules pin the time zone themselves rather than rely
// on the environment ctest gives them: a zone with daylight saving, so that
// the conversions across a change are exercised.

#include <cstdlib>
#include <ctime>

namespace mwtest {

// Called from a namespace-scope initialiser, before any test (and any Qt
// time-zone lookup) runs.
inline bool pinTimeZone() {
#ifdef _WIN32
  // A Windows program takes the system's zone, not TZ: the Windows job starts
  // Wine in this zone, which Wine then gives as the system's.
  return true;
#else
  ::setenv("TZ", "Europe/Berlin", 1);
  ::tzset();
  return true;
#endif
}

}  // namespace mwtest
