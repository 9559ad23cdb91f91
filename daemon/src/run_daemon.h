#pragma once
// Start-up of the daemon in one of its run modes.

#include <memory>
#include <optional>
#include <string>

#include "daemon_shared.h"
#include "result.h"
#include "run_mode.h"

namespace marrowind {

// Prepares the data folder, loads the state, logs the start, takes the
// local API name, then starts the poll and accept threads (never joined).
// The error is the text the command line or the service reports.
Result<std::shared_ptr<DaemonShared>, std::string> run_daemon(RunMode mode);

// Pieces of start-up that stand alone.
std::string resolve_host_name();
std::filesystem::path data_dir();      // ProgramData (or its default) / "Marrowin"
std::filesystem::path dev_data_dir();  // LOCALAPPDATA (or its default) / "Marrowin" / "daemon-dev"
std::string cannot_prepare_error(const OsError& error);

}  // namespace marrowind
