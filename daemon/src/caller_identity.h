#pragma once
// The order and the failure rules of identifying a pipe client through
// impersonation, apart from the system calls, so that they are tested on
// any platform.

#include <optional>
#include <string>

#include "caller.h"
#include "result.h"

namespace marrowind {

class CallerTokenSteps {
 public:
  virtual ~CallerTokenSteps() = default;
  virtual Result<void> impersonate_client() = 0;
  // The impersonation token of this thread, checked against the daemon's
  // own identity; kept for the steps below.
  virtual Result<void> open_thread_token() = 0;
  // Back to the daemon's own identity; false when that failed.
  virtual bool revert_to_self() = 0;
  virtual Result<std::string> user_sid_text() = 0;
  // "DOMAIN\user" of the token user; nullopt when the lookup fails.
  virtual std::optional<std::string> account_name() = 0;
  // Whether the token has BUILTIN\Administrators enabled; false when the
  // test cannot be made.
  virtual bool is_administrator() = 0;
  virtual void close_token() = 0;
  // Ends the process at once, without a reply.
  [[noreturn]] virtual void end_process() = 0;
};

// The daemon never runs on under a client's identity: a failed revert ends
// the process before anything else happens.
Result<Caller> identify_with(CallerTokenSteps& steps);

}  // namespace marrowind
