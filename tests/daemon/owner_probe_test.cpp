#include <gtest/gtest.h>

#include "owner_probe.h"

namespace marrowind {
namespace {

TEST(OwnerSignedIn, MatchesDomainAndUserFoldingOnlyAsciiLetters) {
  using platform::SessionUser;
  const std::vector<SessionUser> sessions = {
      {"OFFICE-PC", ""}, {"OFFICE-PC", "Owner"}, {"", "solo"}, {"PC", "\xC3\x89lise"}};
  struct Case {
    const char* owner;
    bool in;
  } cases[] = {
      {"office-pc\\owner", true},   {"OFFICE-PC\\OWNER", true},
      {"OFFICE-PC\\Owner2", false}, {"\\solo", true},
      {"PC\\\xC3\x89lise", true},   {"PC\\\xC3\xA9lise", false},
      {"OFFICE-PC\\", false},       {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(owner_in_sessions(sessions, c.owner), c.in) << c.owner;
  EXPECT_FALSE(owner_in_sessions(std::vector<SessionUser>{}, "PC\\a"));
  // A session list that cannot be read never keeps the device offline.
  EXPECT_TRUE(owner_in_sessions(std::nullopt, "PC\\a"));
}

}  // namespace
}  // namespace marrowind
