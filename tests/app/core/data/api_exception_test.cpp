/*
 * Pins the text form of ApiException, which leaves out the status when there is none, and shows
 * that either the code "unauthorized" or the status 401 makes an error count as unauthorized.
 */
#include "core/data/api_exception.h"

#include <gtest/gtest.h>

TEST(ApiException, TextFormAndUnauthorized) {
  ApiException withStatus(QStringLiteral("not_found"), QStringLiteral("HTTP 404"), 404);
  EXPECT_EQ(withStatus.toString(), QStringLiteral("ApiException(not_found, 404): HTTP 404"));
  EXPECT_STREQ(withStatus.what(), "ApiException(not_found, 404): HTTP 404");
  EXPECT_FALSE(withStatus.isUnauthorized());

  ApiException noStatus(QStringLiteral("timeout"), QString());
  EXPECT_EQ(noStatus.toString(), QStringLiteral("ApiException(timeout): "));

  EXPECT_TRUE(ApiException(QStringLiteral("unauthorized"), QString()).isUnauthorized());
  EXPECT_TRUE(ApiException(QStringLiteral("forbidden"), QString(), 401).isUnauthorized());
}
