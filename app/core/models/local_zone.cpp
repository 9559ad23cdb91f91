#include "core/models/local_zone.h"

#include <QDeadlineTimer>
#include <QThreadStorage>

#include <atomic>

namespace mw::local_zone {

namespace {

std::atomic<int> generation{0};

struct Read {
  QTimeZone zone;
  int generation = -1;
  QDeadlineTimer stale;
};

// Qt's thread storage, not thread_local: mingw's C++ runtime destroys the
// main thread's thread_local objects when its own DLL unloads, after Qt's
// DLLs are gone, and pins Qt's DLL from every worker that made one. Qt ends
// each worker's copy when that thread finishes, and the main thread's with
// the application object.
QThreadStorage<Read>& reads() {
  static QThreadStorage<Read> storage;
  return storage;
}

}  // namespace

QTimeZone zone() {
  Read& read = reads().localData();
  const int now = generation.load(std::memory_order_relaxed);
  if (read.generation != now || read.stale.hasExpired()) {
    // Asking for the system zone's id costs a few file-system calls; the
    // zone itself is parsed again only when the id changed.
    const QByteArray id = QTimeZone::systemTimeZoneId();
    if (read.generation < 0 || id != read.zone.id()) read.zone = QTimeZone::systemTimeZone();
    read.generation = now;
    read.stale.setRemainingTime(std::chrono::seconds(kRecheckSeconds), Qt::CoarseTimer);
  }
  return read.zone;
}

QDateTime at(qint64 instantMs) {
  return QDateTime::fromMSecsSinceEpoch(instantMs, zone());
}

QDateTime now() {
  return at(QDateTime::currentMSecsSinceEpoch());
}

void changed() {
  generation.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace mw::local_zone
