/*
 * Lets a caller through on the first test that holds, else refuses.
 */
#include "owner_rule.h"

namespace marrowind {

Result<void, ErrorBody> check_owner(const State& state, const Caller& caller) {
  // owner_sid must be known to be set before it is dereferenced.
  if (caller.is_admin || !state.owner_sid || *state.owner_sid == caller.sid) return {};
  return owner_refused_error();
}

}  // namespace marrowind
