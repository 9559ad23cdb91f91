#include <gtest/gtest.h>

#include <QDateTime>
#include <QThread>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "../../../support/pinned_time_zone.h"
#include "core/models/local_zone.h"

namespace {

[[maybe_unused]] const bool localZonePinned = mwtest::pinTimeZone();

#ifndef _WIN32
// Sets the system's zone for this process, as a change of the machine's
// zone would, and puts the pinned one back after.
class OtherSystemZone {
 public:
  explicit OtherSystemZone(const char* zone) { setZone(zone); }
  ~OtherSystemZone() { setZone("Europe/Berlin"); }

 private:
  static void setZone(const char* zone) {
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
};

// The zone is read once and then kept: a change of the system's zone shows
// once it is known (or the re-check time passed), on every thread, and the
// local times follow it.
TEST(LocalZone, IsReadOnceAndFollowsAChangeOfTheSystemsZone) {
  const qint64 instant = QDateTime(QDate(2024, 7, 1), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
  EXPECT_EQ(mw::local_zone::zone().id(), "Europe/Berlin");
  EXPECT_EQ(mw::local_zone::at(instant).time(), QTime(14, 0));
  {
    OtherSystemZone tokyo("Asia/Tokyo");
    // Not looked at again on each conversion.
    EXPECT_EQ(mw::local_zone::zone().id(), "Europe/Berlin");
    mw::local_zone::changed();
    EXPECT_EQ(mw::local_zone::zone().id(), "Asia/Tokyo");
    EXPECT_EQ(mw::local_zone::at(instant).time(), QTime(21, 0));
    QByteArray seenThere;
    std::unique_ptr<QThread> worker(
        QThread::create([&] { seenThere = mw::local_zone::zone().id(); }));
    worker->start();
    worker->wait();
    EXPECT_EQ(seenThere, "Asia/Tokyo");
    // Now and the instant it reads are one.
    const QDateTime now = mw::local_zone::now();
    EXPECT_LE(std::abs(now.toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch()), 60000);
    EXPECT_EQ(now.timeZone().id(), "Asia/Tokyo");
  }
  mw::local_zone::changed();
  EXPECT_EQ(mw::local_zone::zone().id(), "Europe/Berlin");
}
#endif

}  // namespace
