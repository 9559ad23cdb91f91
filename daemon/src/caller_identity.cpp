/*
 * Builds a Caller from a pipe client's token, which is read only after reverting and closed on
 * every return from then on.
 */
#include "caller_identity.h"

namespace marrowind {

Result<Caller> identify_with(CallerTokenSteps& steps) {
  if (auto r = steps.impersonate_client(); !r) return fail(r.error());
  auto opened = steps.open_thread_token();
  // Precedes the check of opened, so that a failed open also returns under the daemon's own
  // identity.
  if (!steps.revert_to_self()) steps.end_process();
  if (!opened) return fail(opened.error());

  struct TokenCloser {
    CallerTokenSteps& steps;
    ~TokenCloser() { steps.close_token(); }
  } closer{steps};

  auto sid = steps.user_sid_text();
  if (!sid) return fail(sid.error());
  Caller caller;
  caller.sid = sid.value();
  caller.account_name = steps.account_name().value_or(caller.sid);
  caller.is_admin = steps.is_administrator();
  return caller;
}

}  // namespace marrowind
