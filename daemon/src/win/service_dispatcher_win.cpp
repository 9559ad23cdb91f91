// The service run under the service control manager: the dispatcher, the
// service main function and the control handler.

#include <windows.h>
// windows.h first.
#include <winsvc.h>

#include <fmt/format.h>

#include <mutex>
#include <optional>

#include "service_manager.h"
#include "service_protocol.h"

namespace marrowind::platform {

namespace proto = service_protocol;

namespace {

// What the dispatcher's frame shares with the service thread. It outlives
// both the service thread's use and the handler's: the dispatcher returns
// only after the service has stopped, and the process ends after that.
struct Dispatch {
  ServiceRun* run = nullptr;
  // The handler's end of the stop channel; touched by the handler only,
  // on the dispatcher's thread, once the handler is registered.
  std::optional<StopChannel::Sender> sender;
  std::mutex lock;
  std::optional<std::string> failure;
};

Dispatch* current = nullptr;

// Passes the service run through, keeping the failure text for the
// dispatcher's caller. record_failure runs before the final report, so the
// text is kept before the dispatcher can return.
class RecordingRun final : public ServiceRun {
 public:
  explicit RecordingRun(Dispatch& dispatch) : dispatch_(dispatch) {}
  Result<void, std::string> start_daemon() override { return dispatch_.run->start_daemon(); }
  void stop_daemon() override { dispatch_.run->stop_daemon(); }
  void record_failure(std::string_view text) override {
    dispatch_.run->record_failure(text);
    std::lock_guard<std::mutex> hold(dispatch_.lock);
    dispatch_.failure = fmt::format("service failed: {}", text);
  }

 private:
  Dispatch& dispatch_;
};

DWORD WINAPI control_handler(DWORD control, DWORD, LPVOID, LPVOID context) {
  return proto::handle_control(control, *static_cast<StopChannel::Sender*>(context));
}

void WINAPI service_main(DWORD, LPWSTR*) {
  Dispatch& dispatch = *current;
  auto ends = StopChannel::make();
  dispatch.sender.emplace(std::move(ends.sender));
  RecordingRun run(dispatch);
  const SERVICE_STATUS_HANDLE status =
      RegisterServiceCtrlHandlerExW(L"Marrowin", control_handler, &*dispatch.sender);
  if (status == 0) {
    run.record_failure(
        ServiceError{"RegisterServiceCtrlHandlerExW", static_cast<int>(GetLastError())}.log_text());
    return;
  }
  (void)proto::run(run, ends.receiver, [status](const proto::StatusReport& report) {
    SERVICE_STATUS s{};
    s.dwServiceType = proto::kOwnProcess;
    s.dwCurrentState = report.state;
    s.dwControlsAccepted = report.controls_accepted;
    s.dwWin32ExitCode = report.win32_exit_code;
    s.dwServiceSpecificExitCode = report.service_exit_code;
    s.dwCheckPoint = 0;
    s.dwWaitHint = report.wait_hint_ms;
    (void)SetServiceStatus(status, &s);
  });
}

}  // namespace

Result<void, std::string> run_service_dispatcher(ServiceRun& run) {
  Dispatch dispatch;
  dispatch.run = &run;
  current = &dispatch;
  wchar_t name[] = L"Marrowin";
  SERVICE_TABLE_ENTRYW table[] = {{name, service_main}, {nullptr, nullptr}};
  const BOOL dispatched = StartServiceCtrlDispatcherW(table);
  current = nullptr;
  if (!dispatched)
    return fail(fmt::format("not started by the service manager: {}", kServiceManagerError));
  std::lock_guard<std::mutex> hold(dispatch.lock);
  if (dispatch.failure) return fail(*dispatch.failure);
  return {};
}

}  // namespace marrowind::platform
