/*
 * Runs the caller identification against a fake that records its steps, so the order of the steps
 * can be checked along with the result. The client is impersonated only long enough to open the
 * thread token; the process then reverts to itself and reads the SID, the account name and the
 * administrator flag from the token before closing it. Each failure must undo just what had been
 * done by then. A failed revert is the exception and ends the process, since going on would mean
 * running as the client.
 */
#include "caller_identity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marrowind {
namespace {

// Thrown in place of ending the process, so a test can see that this point was reached and carry
// on.
struct ProcessEnded {};

// Records the calls in order; each step can be made to fail.
class FakeToken final : public CallerTokenSteps {
 public:
  bool impersonate_ok = true, open_ok = true, revert_ok = true, sid_ok = true;
  // Empty means that the lookup found no name for the SID.
  std::optional<std::string> account = "OFFICE-PC\\ada";
  bool admin = false;
  std::vector<std::string> calls;

  Result<void> impersonate_client() override {
    calls.push_back("impersonate");
    if (!impersonate_ok) return os_error_with(1368);
    return {};
  }
  Result<void> open_thread_token() override {
    calls.push_back("open");
    if (!open_ok) return os_error_with(1008);
    return {};
  }
  // Gives only success or failure, with no error to pass on, because a failure here is never
  // returned to the caller.
  bool revert_to_self() override {
    calls.push_back("revert");
    return revert_ok;
  }
  Result<std::string> user_sid_text() override {
    calls.push_back("sid");
    if (!sid_ok) return fail(os_error_with(122));
    return std::string("S-1-5-21-1-2-3-1001");
  }
  std::optional<std::string> account_name() override {
    calls.push_back("lookup");
    return account;
  }
  bool is_administrator() override {
    calls.push_back("admin");
    return admin;
  }
  void close_token() override { calls.push_back("close"); }
  // Must not return, as the code that calls it relies on nothing running afterwards. Throwing
  // keeps that promise.
  [[noreturn]] void end_process() override {
    calls.push_back("end");
    throw ProcessEnded{};
  }

 private:
  // Each failing step uses a code of its own, so a test can tell from the result which step it
  // came from.
  static OsError os_error_with(int code) {
    OsError e = OsError::custom("step failed");
    e.code = code;
    return e;
  }
};

using Calls = std::vector<std::string>;

TEST(CallerIdentity, RevertsBeforeReadingTheTokenAndClosesIt) {
  FakeToken token;
  token.admin = true;
  auto caller = identify_with(token);
  ASSERT_TRUE(caller);
  EXPECT_EQ(caller->sid, "S-1-5-21-1-2-3-1001");
  EXPECT_EQ(caller->account_name, "OFFICE-PC\\ada");
  EXPECT_TRUE(caller->is_admin);
  EXPECT_EQ(token.calls,
            (Calls{"impersonate", "open", "revert", "sid", "lookup", "admin", "close"}));
}

TEST(CallerIdentity, FailedRevertEndsTheProcessWhateverTheTokenGave) {
  // The revert comes after the open whether or not that worked, and its failure outranks an open
  // error. In both rounds the list stops at end, so the token is never read.
  for (bool open_ok : {true, false}) {
    FakeToken token;
    token.revert_ok = false;
    token.open_ok = open_ok;
    EXPECT_THROW((void)identify_with(token), ProcessEnded);
    EXPECT_EQ(token.calls, (Calls{"impersonate", "open", "revert", "end"})) << open_ok;
  }
}

TEST(CallerIdentity, FailuresGiveTheStepsErrorAndStillRevertAndClose) {
  struct Case {
    const char* name;
    void (*setup)(FakeToken&);
    int code;
    Calls calls;
  };
  // What is cleaned up depends on how far it got. If impersonation fails there is nothing to
  // revert, if the open fails there is a revert but no token to close, and if the SID fails the
  // token is closed without asking for the name or the group.
  const Case cases[] = {
      {"impersonation", [](FakeToken& t) { t.impersonate_ok = false; }, 1368, {"impersonate"}},
      {"token", [](FakeToken& t) { t.open_ok = false; }, 1008, {"impersonate", "open", "revert"}},
      {"sid",
       [](FakeToken& t) { t.sid_ok = false; },
       122,
       {"impersonate", "open", "revert", "sid", "close"}},
  };
  for (const auto& c : cases) {
    FakeToken token;
    c.setup(token);
    auto caller = identify_with(token);
    ASSERT_FALSE(caller) << c.name;
    EXPECT_EQ(caller.error().code, c.code) << c.name;
    EXPECT_EQ(token.calls, c.calls) << c.name;
  }
}

TEST(CallerIdentity, UnknownAccountIsNamedByItsSidAndNonMemberIsNoAdministrator) {
  FakeToken token;
  token.account.reset();
  auto caller = identify_with(token);
  ASSERT_TRUE(caller);
  // A missing name is not an error: the SID text takes its place, so the field is never blank.
  EXPECT_EQ(caller->account_name, "S-1-5-21-1-2-3-1001");
  EXPECT_FALSE(caller->is_admin);
}

}  // namespace
}  // namespace marrowind
