/*
 * Sets up the state the daemon's threads share and saves changes to it, telling the waiting
 * threads.
 */
#include "daemon_shared.h"

#include <fmt/format.h>

#include "owner_probe.h"

namespace marrowind {

// Members are built in declaration order: data_folder before the paths made from it, log_file
// before logger.
DaemonShared::DaemonShared(RunMode m, std::filesystem::path folder)
    : mode(m),
      mode_text(marrowind::mode_text(m)),
      data_folder(std::move(folder)),
      state_file(data_folder / "state.json"),
      log_file(data_folder / "marrowind.log"),
      owner_gate(m != RunMode::Dev),
      owner_probe(owner_signed_in),
      logger(log_file, m != RunMode::Service) {}

Result<void, ErrorBody> commit_state(DaemonShared& shared) {
  shared.status.generation += 1;
  if (!shared.state.want_running) shared.status.last_contact.reset();
  // A commit that leaves the server as it was lets a running poll go on.
  if (shared.poll_client && shared.state.server != shared.polled_server)
    shared.poll_client->cancel();
  auto saved = save_state(shared.state, shared.state_file);
  if (!saved) {
    return ErrorBody{"internal",
                     fmt::format("Could not save the device state: {}", saved.error().text())};
  }
  shared.notify_changed();
  return {};
}

}  // namespace marrowind
