/*
 * Starts the daemon and hands back the shared object that its threads use. Start-up runs in a
 * fixed order: data folder, shared object with its logger, state, local API name, poll thread,
 * accept thread; a step that fails ends it with an error text. Both threads are detached and hold
 * their own share of the object, so it stays alive for them even after the caller drops its
 * pointer.
 */
#include "run_daemon.h"

#include <thread>

#include <fmt/format.h>

#include "data_folder.h"
#include "local_api_server.h"
#include "netmap_poll.h"
#include "owner_probe.h"
#include "platform_fs.h"
#include "system_info.h"
#include "text_escape.h"

namespace marrowind {
namespace {

std::filesystem::path env_folder(const char* name, std::filesystem::path fallback) {
  auto v = platform::env_var(name);
  if (!v) return fallback;
  return std::filesystem::path(*v);
}

}  // namespace

std::string resolve_host_name() {
  if (auto v = platform::env_var("COMPUTERNAME")) {
    // A name that is not valid UTF-8 is passed over for the platform's fallback.
    if (is_valid_utf8(*v)) return *v;
  }
  return platform::fallback_host_name();
}

std::filesystem::path data_dir() {
  return platform::program_data_folder() / "Marrowin";
}

std::filesystem::path dev_data_dir() {
  return env_folder("LOCALAPPDATA", platform::local_app_data_default()) / "Marrowin" / "daemon-dev";
}

std::string cannot_prepare_error(const OsError& error) {
  return fmt::format("cannot prepare {}: {}", data_dir().string(), error.text());
}

Result<std::shared_ptr<DaemonShared>, std::string> run_daemon(RunMode mode) {
  std::filesystem::path folder;
  std::optional<std::string> folder_note;
  if (mode == RunMode::Dev) {
    folder = dev_data_dir();
    if (auto made = platform::create_folders(folder); !made)
      return fail(fmt::format("cannot create {}: {}", folder.string(), made.error().text()));
  } else {
    folder = data_dir();
    auto prepared = prepare_data_dir(folder);
    if (!prepared)
      return fail(fmt::format("cannot prepare {}: {}", folder.string(), prepared.error().text()));
    folder_note = *prepared;
  }

  auto shared = std::make_shared<DaemonShared>(mode, folder);
  // The logger lives in the shared object, so a note from preparing the folder waits until that
  // exists.
  if (folder_note) log_line(shared->logger, *folder_note);
  shared->os_text = platform::own_os_text();
  shared->host_name = resolve_host_name();

  auto loaded = load_state(shared->state_file, shared->logger);
  if (!loaded) return fail(loaded.error());
  // Neither thread has been started yet, so the state is filled without state_lock.
  shared->state = std::move(loaded.value());
  log_line(shared->logger,
           fmt::format("marrowind {} starting ({}); device {}", kVersion, shared->mode_text,
                       escape_control(shared->state.device_id.value_or("not registered"))));

  // The local API name is taken before the poll thread exists, so a second
  // daemon that is about to fail never polls or rewrites the live state.
  const std::string name = pipe_name(mode);
  // Serves both failures of the local API. In the later one the poll thread has already been
  // started, so a stop is requested before the text is returned.
  const auto api_failed = [&](const std::string& error) {
    shared->request_stop();
    log_line(shared->logger, "stopping");
    return fmt::format(
        "cannot open the local API ({}): {}. Is another marrowind running? Non-dev runs need "
        "an administrator.",
        name, error);
  };
  auto server = open_pipe_server(mode);
  if (!server) return fail(api_failed(server.error().text()));

  // std::thread throws when the system cannot start a thread; the catch turns that into an error
  // text, so it does not leave run_daemon as an exception.
  try {
    std::thread([shared] {
      try {
        platform::name_this_thread("control");
        poll_netmap_loop(shared);
      } catch (...) {
        // A poll loop that breaks leaves the local API serving.
      }
    }).detach();
  } catch (const std::system_error& e) {
    return fail(os_error(e.code().value()).text());
  }

  try {
    std::thread(
        [shared](std::unique_ptr<PipeServer> s) {
          platform::name_this_thread("pipe");
          accept_loop(shared, std::move(s));
        },
        std::move(server.value()))
        .detach();
  } catch (const std::system_error& e) {
    return fail(api_failed(os_error(e.code().value()).text()));
  }
  return shared;
}

}  // namespace marrowind
