#include "session_users.h"

#include <gtest/gtest.h>

#include "owner_probe.h"

namespace marrowind {
namespace {

TEST(SessionUsers, ActiveAndDisconnectedSessionsWithBothNamesCount) {
  const std::vector<SessionEntry> list = {
      {false, "OFFICE-PC", "idle"},       // another state: listening, connect query, down...
      {true, "OFFICE-PC", "ada"},         // active
      {true, "OFFICE-PC", "grace"},       // disconnected by a user switch
      {true, std::nullopt, "noquery"},    // the domain query failed
      {true, "OFFICE-PC", std::nullopt},  // the user query failed
      {true, "OFFICE-PC", ""},            // the console session before anyone signs in
      {true, "", "local"},
  };
  const auto users = signed_in_session_users(list);
  ASSERT_EQ(users.size(), 3u);
  EXPECT_EQ(users[0].user, "ada");
  EXPECT_EQ(users[1].user, "grace");
  EXPECT_EQ(users[2].domain, "");

  EXPECT_TRUE(owner_in_sessions(users, "office-pc\\GRACE"));
  EXPECT_TRUE(owner_in_sessions(users, "\\local"));
  EXPECT_FALSE(owner_in_sessions(users, "OFFICE-PC\\idle"));
  EXPECT_FALSE(owner_in_sessions(users, "OFFICE-PC\\noquery"));
}

TEST(SessionUsers, NoSessionsMeansNobodyWhileAnUnreadableListMeansSignedIn) {
  EXPECT_FALSE(owner_in_sessions(signed_in_session_users({}), "OFFICE-PC\\ada"));
  EXPECT_TRUE(owner_in_sessions(std::nullopt, "OFFICE-PC\\ada"));
}

}  // namespace
}  // namespace marrowind
