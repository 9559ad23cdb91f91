/*
 * Checks the Windows 11 text that os_version_text builds for 22000.
 */
#include <gtest/gtest.h>

#include "run_daemon.h"

TEST(OsVersion, Smoke) {
  EXPECT_EQ(marrowind::os_version_text("22000", "23H2"), "11 23H2 (22000)");
}
