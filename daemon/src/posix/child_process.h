#pragma once
// Runs a program by its absolute path with an argument list (no shell) and
// gathers its standard output.

#include <string>
#include <vector>

#include "result.h"

namespace marrowind::platform {

struct ChildResult {
  int exit_code = -1;  // -1 when it ended by a signal
  std::string output;
};

Result<ChildResult> run_child(const std::string& program, const std::vector<std::string>& args);

}  // namespace marrowind::platform
