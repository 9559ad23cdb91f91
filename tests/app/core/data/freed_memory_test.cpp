/*
 * Checks that repeated asks to release freed memory end in one release, counted through
 * freedMemoryReleasesDone.
 */
#include "core/data/freed_memory.h"

#include <QList>
#include <QString>
#include <QThreadPool>

#include <gtest/gtest.h>

#include "wait_for.h"

namespace {

TEST(FreedMemory, ARunOfAsksIsOneReleaseOnceTheAskingThreadIsQuiet) {
  // Everything is measured against this starting count, not against zero.
  const quint64 done = freedMemoryReleasesDone();
  freeOffThread(QList<QString>(4096, QStringLiteral("a refresh's worth of text")));
  for (int i = 0; i < 3; ++i) releaseFreedMemorySoon();
  // While the thread that asked keeps busy, no walk of the heaps starts.
  QThreadPool::globalInstance()->waitForDone();
  EXPECT_EQ(freedMemoryReleasesDone(), done);

  ASSERT_TRUE(mwtest::waitFor([&] { return freedMemoryReleasesDone() > done; }));
  // Lets a surplus second release finish, so that the count below would show it.
  QThreadPool::globalInstance()->waitForDone();
  mwtest::processPending();
  EXPECT_EQ(freedMemoryReleasesDone(), done + 1);
}

}  // namespace
