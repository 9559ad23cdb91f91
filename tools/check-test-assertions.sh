#!/usr/bin/env bash
# Fails when a test source uses a Qt Test assertion macro. Every test here is
# a gtest test: QCOMPARE, QVERIFY, QTRY_* and their kin return from the test
# body on failure and record it where gtest never looks, so the test passes.
# Use gtest's assertions and tests/support/wait_for.h instead.
set -euo pipefail
root="${1:-$(dirname "$0")/../tests}"
pattern='\bQ(COMPARE|VERIFY|TRY_[A-Z_]+|FAIL|SKIP|EXPECT_FAIL|FETCH|TEST(_[A-Z_]+)?)\s*\('
if found="$(grep -rnE --include='*.cpp' --include='*.h' "$pattern" "$root")"; then
  echo "Qt Test assertions in gtest tests (they cannot fail; use gtest assertions and mwtest::waitFor):" >&2
  echo "$found" >&2
  exit 1
fi
