#pragma once

#include <QDateTime>
#include <QTimeZone>

// Local time without the C library. Where TZ is unset, glibc looks at the
// zone file again on every local-time conversion (one file-system call for
// each time a page formats), and Qt::LocalTime converts through it. The
// system's zone is read instead into a QTimeZone, one per thread, since one
// QTimeZone must not be used from two threads at once, and read again once
// kRecheckSeconds have passed on that thread, so a change of the system's
// zone shows within that time.
namespace mw::local_zone {

inline constexpr int kRecheckSeconds = 60;

// The system's time zone as this thread last read it.
QTimeZone zone();
// The instant in local time.
QDateTime at(qint64 instantMs);
// The wall clock now, in local time.
QDateTime now();
// Every thread reads the system's zone again at its next call: the zone is
// known to have changed (a test that sets another).
void changed();

}  // namespace mw::local_zone
