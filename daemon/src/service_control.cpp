/*
 * Installs, removes and runs the daemon as a Windows service. Installing and uninstalling both
 * open the service manager first, stop a service that exists and wait for it, and only then change
 * its registration and files. When the service runs, the dispatcher is given a DaemonServiceRun,
 * which keeps the shared object from start to stop. Service manager errors that get reported pass
 * through service_failure, which splits them into a text for the user and a detailed log line.
 */
#include "service_control.h"

#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>

#include "data_folder.h"
#include "logger.h"
#include "run_daemon.h"
#include "system_info.h"

namespace marrowind {

namespace fs = std::filesystem;
using platform::ServiceState;

namespace {

std::string io_text(const std::error_code& ec) {
  return os_error(ec.value()).text();
}

// Users see the service manager's fixed text; the daemon's log gets the
// failed call and its code beside it. Nothing is logged before the data
// folder exists: install prepares it.
std::string service_failure(const platform::ServiceError& error, std::string_view step) {
  std::error_code ec;
  if (fs::is_directory(data_dir(), ec)) {
    Logger logger(data_dir() / "marrowind.log", false);
    log_line(logger, fmt::format("{}: {}", step, error.log_text()));
  }
  return error.text();
}

// canonical fails for a path that does not exist, so on a first install the answer is false and
// the copy goes ahead.
bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code ec1, ec2;
  const fs::path ca = fs::canonical(a, ec1);
  const fs::path cb = fs::canonical(b, ec2);
  return !ec1 && !ec2 && ca == cb;
}

// Holds the running daemon between start and stop. The pointer stays null when start_daemon fails,
// so a stop after that does nothing, and neither does a second stop.
class DaemonServiceRun final : public platform::ServiceRun {
 public:
  Result<void, std::string> start_daemon() override {
    auto shared = run_daemon(RunMode::Service);
    if (!shared) return fail(std::move(shared).error());
    shared_ = std::move(shared).value();
    return {};
  }
  void stop_daemon() override {
    if (!shared_) return;
    shared_->request_stop();
    log_line(shared_->logger, "stopping");
    // Gives up only this object's share; the detached threads keep theirs until they end.
    shared_.reset();
  }
  void record_failure(std::string_view text) override {
    // No console inside a service: the line goes to the service's log file.
    Logger logger(data_dir() / "marrowind.log", false);
    log_line(logger, fmt::format("service failed: {}", text));
  }

 private:
  std::shared_ptr<DaemonShared> shared_;
};

}  // namespace

fs::path install_dir() {
  return platform::program_files_folder() / "Marrowin";
}

// Gives no result: a stopped service, a failed query and a passed deadline all just return. The
// limit is tested before each query, so the wait can overrun it by about one poll interval.
void stop_and_wait_service(platform::ServiceHandle& service, std::chrono::milliseconds limit,
                           std::chrono::milliseconds poll) {
  // A service that is already stopped refuses the control; that is fine.
  (void)service.send_stop();
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    auto state = service.query_state();
    if (!state) return;
    switch (state.value()) {
      case ServiceState::start_pending:
      case ServiceState::stop_pending:
      case ServiceState::running:
      case ServiceState::continue_pending:
      case ServiceState::pause_pending:
      case ServiceState::paused:
        std::this_thread::sleep_for(poll);
        break;
      default:
        return;
    }
  }
}

Result<void, std::string> install_service() {
  auto manager = platform::open_service_manager(platform::ManagerAccess::create);
  if (!manager)
    return fail(
        fmt::format("{}. Run this from an administrator prompt (or approve the UAC prompt).",
                    service_failure(manager.error(), "install")));
  std::unique_ptr<platform::ServiceHandle> existing;
  // A service that cannot be opened, for whatever reason, counts as not installed and leads to
  // create_service below.
  if (auto opened = manager.value()->open_service()) {
    existing = std::move(opened).value();
    // Windows does not let the file of a running program be overwritten, so the old service has to
    // end before the copy.
    stop_and_wait_service(*existing);
  }

  const fs::path folder = install_dir();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return fail(fmt::format("cannot create {}: {}", folder.string(), io_text(ec)));

  const fs::path target = folder / platform::installed_executable_name();
  auto self = platform::current_executable();
  if (!self) return fail(self.error().text());
  // Install may be run from the installed file itself, and copy_file refuses to copy a file onto
  // itself.
  if (!same_file(self.value(), target)) {
    fs::copy_file(self.value(), target, fs::copy_options::overwrite_existing, ec);
    if (ec) return fail(fmt::format("cannot copy to {}: {}", target.string(), io_text(ec)));
  }

  std::unique_ptr<platform::ServiceHandle> service;
  if (existing) {
    if (auto r = existing->configure(target); !r)
      return fail(service_failure(r.error(), "install"));
    service = std::move(existing);
  } else {
    auto created = manager.value()->create_service(target);
    if (!created) return fail(service_failure(created.error(), "install"));
    service = std::move(created).value();
  }
  if (auto r = service->set_description(platform::kServiceDescription); !r)
    return fail(service_failure(r.error(), "install"));
  if (auto r = service->set_failure_actions(); !r)
    return fail(service_failure(r.error(), "install"));

  // A problem with the folder shows up here, to the person installing, before the service is
  // started.
  if (auto r = prepare_data_dir(data_dir()); !r) return fail(cannot_prepare_error(r.error()));

  // A failed start does not undo the install: the service stays registered with its executable in
  // place.
  if (auto r = service->start(); !r)
    return fail(fmt::format("installed, but it did not start: {}",
                            service_failure(r.error(), "install: start")));
  return {};
}

Result<void, std::string> uninstall_service(bool purge) {
  auto manager = platform::open_service_manager(platform::ManagerAccess::remove);
  if (!manager)
    return fail(fmt::format("{}. Run this from an administrator prompt.",
                            service_failure(manager.error(), "uninstall")));
  auto service = manager.value()->open_service();
  if (!service)
    return fail(fmt::format("{} (is the service installed? are you an administrator?)",
                            service_failure(service.error(), "uninstall")));
  stop_and_wait_service(*service.value());
  if (auto r = service.value()->remove(); !r) return fail(service_failure(r.error(), "uninstall"));
  // Windows keeps a service marked for deletion until every handle to it is closed, so this one is
  // not held through the file work.
  service.value().reset();

  // Either may fail when the running executable is that very file.
  const fs::path folder = install_dir();
  std::error_code ignored;
  fs::remove(folder / platform::installed_executable_name(), ignored);
  // The folder goes only when nothing else is in it; is_empty gives false on an error.
  if (fs::is_empty(folder, ignored) && !ignored) fs::remove(folder, ignored);

  if (purge) {
    // Nothing to forget when there is no data folder: that is a success.
    std::error_code ec;
    // Comes last, so a failure to remove the service returns earlier with the data still there.
    fs::remove_all(data_dir(), ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return fail(io_text(ec));
  }
  return {};
}

Result<void, std::string> run_service_dispatcher() {
  DaemonServiceRun run;
  return platform::run_service_dispatcher(run);
}

}  // namespace marrowind
