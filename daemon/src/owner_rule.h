#pragma once

#include "caller.h"
#include "local_api.h"
#include "state.h"

namespace marrowind {

// Changes are allowed to an administrator, to anyone while no owner is
// stored, and to the stored owner. Called with state_lock held.
Result<void, ErrorBody> check_owner(const State& state, const Caller& caller);

}  // namespace marrowind
