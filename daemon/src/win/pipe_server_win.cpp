// The local API on a named pipe: a protected DACL on every instance, the
// first instance claims the name, remote clients are refused by the pipe
// itself, and callers are identified by impersonating them.

#include <windows.h>

#include <sddl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "caller_identity.h"
#include "pipe_instances.h"
#include "pipe_server.h"
#include "win/win_text.h"

namespace marrowind {
namespace {

// Generic all to SYSTEM, Administrators and the owner; interactive users
// get read and write of data, attributes and extended attributes, read
// control and synchronize, but not FILE_APPEND_DATA, which on a pipe is
// the right to create an instance.
constexpr const wchar_t* kPipeSddl = L"D:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;GA;;;OW)(A;;0x0012019b;;;IU)";
constexpr DWORD kBufferSize = 65536;
constexpr DWORD kBusyWaitMs = 5000;
// The first read of a served instance, made before a thread takes it.
constexpr DWORD kFirstReadSize = 4096;

class Event {
 public:
  Event() : h_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~Event() {
    if (h_ != nullptr) CloseHandle(h_);
  }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

DWORD remaining_ms(Deadline deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return 0;
  return static_cast<DWORD>(std::min<long long>(left.count(), INFINITE - 1));
}

// Waits for an overlapped call that was started; on time-out the call is
// cancelled and has ended before this returns, so `ov` may go away.
Result<DWORD> finish(HANDLE h, OVERLAPPED& ov, BOOL started, DWORD wait_ms) {
  if (!started && GetLastError() != ERROR_IO_PENDING) return last_os_error();
  DWORD done = 0;
  if (WaitForSingleObject(ov.hEvent, wait_ms) != WAIT_OBJECT_0) {
    CancelIoEx(h, &ov);
    if (GetOverlappedResult(h, &ov, &done, TRUE)) return done;  // finished meanwhile
    return os_error(WAIT_TIMEOUT);
  }
  if (!GetOverlappedResult(h, &ov, &done, FALSE)) return last_os_error();
  return done;
}

std::wstring wide_pipe_name(RunMode mode) {
  return win::wide(pipe_name(mode));
}

Result<HANDLE> create_pipe_instance(const std::wstring& name, bool first) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kPipeSddl, SDDL_REVISION_1, &sd,
                                                            nullptr))
    return last_os_error();
  SECURITY_ATTRIBUTES sa{sizeof sa, sd, FALSE};
  const DWORD open_mode =
      PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
  const HANDLE h =
      CreateNamedPipeW(name.c_str(), open_mode,
                       PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                       PIPE_UNLIMITED_INSTANCES, kBufferSize, kBufferSize, 0, &sa);
  const DWORD err = GetLastError();
  LocalFree(sd);
  if (h == INVALID_HANDLE_VALUE) return os_error(static_cast<int>(err));
  return h;
}

class Win32CallerSteps final : public CallerTokenSteps {
 public:
  explicit Win32CallerSteps(HANDLE pipe) : pipe_(pipe) {}

  Result<void> impersonate_client() override {
    if (!ImpersonateNamedPipeClient(pipe_)) return last_os_error();
    return {};
  }
  Result<void> open_thread_token() override {
    if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token_)) {
      token_ = nullptr;
      return last_os_error();
    }
    return {};
  }
  bool revert_to_self() override { return RevertToSelf() != 0; }
  Result<std::string> user_sid_text() override {
    DWORD size = 0;
    GetTokenInformation(token_, TokenUser, nullptr, 0, &size);
    if (size == 0) return last_os_error();
    user_.assign(size, 0);
    if (!GetTokenInformation(token_, TokenUser, user_.data(), size, &size)) return last_os_error();
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(user_sid(), &text)) return last_os_error();
    std::string sid = win::narrow(text);
    LocalFree(text);
    return sid;
  }
  std::optional<std::string> account_name() override {
    wchar_t name[256] = {};
    wchar_t domain[256] = {};
    DWORD name_size = 256;
    DWORD domain_size = 256;
    SID_NAME_USE use{};
    if (!LookupAccountSidW(nullptr, user_sid(), name, &name_size, domain, &domain_size, &use))
      return std::nullopt;
    return win::narrow(domain) + "\\" + win::narrow(name);
  }
  bool is_administrator() override {
    alignas(SID) BYTE sid[68] = {};  // SECURITY_MAX_SID_SIZE
    DWORD size = sizeof sid;
    if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &size)) return false;
    BOOL member = FALSE;
    return CheckTokenMembership(token_, sid, &member) && member;
  }
  void close_token() override {
    if (token_ != nullptr) CloseHandle(token_);
    token_ = nullptr;
  }
  [[noreturn]] void end_process() override {
    TerminateProcess(GetCurrentProcess(), 1);
    std::_Exit(1);
  }

 private:
  PSID user_sid() { return reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid; }

  HANDLE pipe_;
  HANDLE token_ = nullptr;
  std::vector<BYTE> user_;
};

// The user SID of a token, for comparing two of them.
std::vector<BYTE> token_user(HANDLE token) {
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size, 0);
  if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return {};
  return buffer;
}

// Cancels the flush of one thread until the flush has returned.
struct FlushCanceller {
  HANDLE thread = nullptr;
  std::mutex lock;
  bool flushing = true;

  static void CALLBACK fire(PTP_CALLBACK_INSTANCE, void* context, PTP_TIMER) {
    auto& self = *static_cast<FlushCanceller*>(context);
    std::lock_guard<std::mutex> hold(self.lock);
    if (self.flushing) CancelSynchronousIo(self.thread);
  }
};

class PipeHandleConnection final : public PipeConnection {
 public:
  PipeHandleConnection(HANDLE pipe, bool server) : pipe_(pipe), server_(server) {}
  ~PipeHandleConnection() override {
    close();
    if (wait_ != nullptr) CloseThreadpoolWait(wait_);
  }

  // The first read is overlapped and the thread pool watches its event, so
  // that a client that has sent nothing holds its instance and no thread.
  void await_request(Deadline deadline, std::function<void(bool)> ready) override {
    if (!server_ || wait_ != nullptr) return ready(true);
    wait_ = CreateThreadpoolWait(&PipeHandleConnection::first_read_done, this, nullptr);
    if (wait_ == nullptr) return ready(true);  // the read that follows waits instead
    ready_ = std::move(ready);
    first_.assign(kFirstReadSize, 0);
    first_ov_ = OVERLAPPED{};
    first_ov_.hEvent = event_.get();
    ResetEvent(first_ov_.hEvent);
    if (!ReadFile(pipe_, first_.data(), kFirstReadSize, nullptr, &first_ov_) &&
        GetLastError() != ERROR_IO_PENDING) {
      first_.clear();
      first_error_ = last_os_error();
      return fire(true);
    }
    // Relative due time in 100 ns units.
    ULARGE_INTEGER due;
    due.QuadPart = static_cast<ULONGLONG>(-static_cast<LONGLONG>(remaining_ms(deadline)) * 10000);
    FILETIME due_time{due.LowPart, due.HighPart};
    SetThreadpoolWait(wait_, first_ov_.hEvent, &due_time);
  }

  Result<std::size_t> read(char* buffer, std::size_t size, Deadline deadline) override {
    if (first_error_) {
      const OsError e = *first_error_;
      first_error_.reset();
      if (e.code == ERROR_BROKEN_PIPE || e.code == ERROR_PIPE_NOT_CONNECTED) return std::size_t{0};
      return fail(e);
    }
    if (first_at_ < first_.size()) {
      const std::size_t n = std::min(size, first_.size() - first_at_);
      std::memcpy(buffer, first_.data() + first_at_, n);
      first_at_ += n;
      return n;
    }
    OVERLAPPED ov{};
    ov.hEvent = event_.get();
    ResetEvent(ov.hEvent);
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, kBufferSize));
    auto n =
        finish(pipe_, ov, ReadFile(pipe_, buffer, chunk, nullptr, &ov), remaining_ms(deadline));
    if (!n) {
      // The other end closed its handle: the end of the data.
      if (n.error().code == ERROR_BROKEN_PIPE || n.error().code == ERROR_PIPE_NOT_CONNECTED)
        return std::size_t{0};
      return fail(std::move(n).error());
    }
    return static_cast<std::size_t>(n.value());
  }

  Result<std::size_t> write(const char* data, std::size_t size, Deadline deadline) override {
    OVERLAPPED ov{};
    ov.hEvent = event_.get();
    ResetEvent(ov.hEvent);
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, kBufferSize));
    // A client that never reads fills the pipe's buffer; the write is then
    // cancelled at the deadline rather than waited for without end.
    auto n = finish(pipe_, ov, WriteFile(pipe_, data, chunk, nullptr, &ov), remaining_ms(deadline));
    if (!n) return fail(std::move(n).error());
    return static_cast<std::size_t>(n.value());
  }

  Result<Caller> identify_caller() override {
    Win32CallerSteps steps(pipe_);
    return identify_with(steps);
  }

  // The user SID of the client's process: impersonation needs the client
  // to have written first, this does not.
  std::string caller_key() override {
    ULONG pid = 0;
    if (!server_ || !GetNamedPipeClientProcessId(pipe_, &pid)) return {};
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) return {};
    HANDLE token = nullptr;
    std::string key;
    if (OpenProcessToken(process, TOKEN_QUERY, &token)) {
      auto user = token_user(token);
      wchar_t* text = nullptr;
      if (!user.empty() &&
          ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text)) {
        key = win::narrow(text);
        LocalFree(text);
      }
      CloseHandle(token);
    }
    CloseHandle(process);
    return key;
  }

  // FlushFileBuffers waits until the client has read everything and has no
  // time-out of its own; a timer cancels it at the deadline.
  void flush(Deadline deadline) override {
    if (pipe_ == INVALID_HANDLE_VALUE || !server_) return;
    const DWORD wait = remaining_ms(deadline);
    if (wait == 0) return;
    FlushCanceller canceller;
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(),
                         &canceller.thread, THREAD_TERMINATE, FALSE, 0))
      return;  // no flush rather than one without end
    PTP_TIMER timer = CreateThreadpoolTimer(&FlushCanceller::fire, &canceller, nullptr);
    if (timer == nullptr) {
      CloseHandle(canceller.thread);
      return;
    }
    // Relative due time in 100 ns units; then again every 50 ms, in case
    // the first cancel came before the flush had begun.
    ULARGE_INTEGER due;
    due.QuadPart = static_cast<ULONGLONG>(-static_cast<LONGLONG>(wait) * 10000);
    FILETIME due_time{due.LowPart, due.HighPart};
    SetThreadpoolTimer(timer, &due_time, 50, 0);
    FlushFileBuffers(pipe_);
    {
      std::lock_guard<std::mutex> hold(canceller.lock);
      canceller.flushing = false;
    }
    SetThreadpoolTimer(timer, nullptr, 0, 0);
    WaitForThreadpoolTimerCallbacks(timer, TRUE);
    CloseThreadpoolTimer(timer);
    CloseHandle(canceller.thread);
  }

  void close() override {
    if (pipe_ == INVALID_HANDLE_VALUE) return;
    // Whatever the client has not read yet is thrown away: flush() first.
    if (server_) DisconnectNamedPipe(pipe_);
    CloseHandle(pipe_);
    pipe_ = INVALID_HANDLE_VALUE;
  }

 private:
  static void CALLBACK first_read_done(PTP_CALLBACK_INSTANCE instance, void* context, PTP_WAIT,
                                       TP_WAIT_RESULT result) {
    // Answering a silent client may wait for it to take the reply.
    CallbackMayRunLong(instance);
    auto& self = *static_cast<PipeHandleConnection*>(context);
    self.fire(self.finish_first_read(result != WAIT_OBJECT_0));
  }

  // Ends the first read, cancelled at its deadline; whether anything came
  // (bytes, the end of the data or an error, kept for read()).
  bool finish_first_read(bool cancel) {
    if (cancel) CancelIoEx(pipe_, &first_ov_);
    DWORD done = 0;
    if (GetOverlappedResult(pipe_, &first_ov_, &done, TRUE)) {
      first_.resize(done);
      return true;
    }
    const DWORD err = GetLastError();
    first_.clear();
    if (err == ERROR_OPERATION_ABORTED) return false;
    first_error_ = os_error(static_cast<int>(err));
    return true;
  }

  // The callback may hold the last reference to this connection.
  void fire(bool arrived) {
    auto ready = std::move(ready_);
    ready_ = nullptr;
    ready(arrived);
  }

  HANDLE pipe_;
  bool server_;
  Event event_;
  PTP_WAIT wait_ = nullptr;
  OVERLAPPED first_ov_{};
  std::function<void(bool)> ready_;
  std::vector<char> first_;  // what the first read brought, handed out by read()
  std::size_t first_at_ = 0;
  std::optional<OsError> first_error_;
};

class NamedPipeCalls final : public PipeInstanceCalls {
 public:
  explicit NamedPipeCalls(std::wstring name) : name_(std::move(name)) {}

  Result<Instance> create(bool first) override {
    auto h = create_pipe_instance(name_, first);
    if (!h) return fail(h.error());
    return Instance(h.value());
  }

  Result<void> wait_for_client(Instance instance) override {
    const HANDLE h = static_cast<HANDLE>(instance);
    OVERLAPPED ov{};
    ov.hEvent = event_.get();
    ResetEvent(ov.hEvent);
    if (ConnectNamedPipe(h, &ov)) return {};
    const DWORD err = GetLastError();
    if (err == ERROR_PIPE_CONNECTED) return {};
    if (err != ERROR_IO_PENDING) return os_error(static_cast<int>(err));
    DWORD ignored = 0;
    WaitForSingleObject(ov.hEvent, INFINITE);
    if (!GetOverlappedResult(h, &ov, &ignored, FALSE)) return last_os_error();
    return {};
  }

  void close(Instance instance) override { CloseHandle(static_cast<HANDLE>(instance)); }

  std::unique_ptr<PipeConnection> connection(Instance instance) override {
    return std::make_unique<PipeHandleConnection>(static_cast<HANDLE>(instance), true);
  }

 private:
  std::wstring name_;
  Event event_;
};

// The development pipe has no protected name: anyone could serve it. The
// client talks only to a server that runs as its own user.
Result<void> check_dev_server(HANDLE pipe) {
  ULONG pid = 0;
  if (!GetNamedPipeServerProcessId(pipe, &pid)) return last_os_error();
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) return last_os_error();
  HANDLE server_token = nullptr;
  HANDLE own_token = nullptr;
  const bool opened = OpenProcessToken(process, TOKEN_QUERY, &server_token) &&
                      OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &own_token);
  const OsError open_error = opened ? OsError{} : last_os_error();
  bool same = false;
  if (opened) {
    auto theirs = token_user(server_token);
    auto ours = token_user(own_token);
    same = !theirs.empty() && !ours.empty() &&
           EqualSid(reinterpret_cast<TOKEN_USER*>(theirs.data())->User.Sid,
                    reinterpret_cast<TOKEN_USER*>(ours.data())->User.Sid);
  }
  if (server_token != nullptr) CloseHandle(server_token);
  if (own_token != nullptr) CloseHandle(own_token);
  CloseHandle(process);
  if (!opened) return fail(open_error);
  if (!same) return os_error(ERROR_ACCESS_DENIED);
  return {};
}

}  // namespace

std::size_t platform::connection_handle_limit() {
  // Every connection holds one instance of the pipe, and the pipe has no
  // more than this.
  return PIPE_UNLIMITED_INSTANCES;
}

std::string pipe_name(RunMode mode) {
  return mode == RunMode::Dev ? "\\\\.\\pipe\\marrowind-dev"
                              : "\\\\.\\pipe\\ProtectedPrefix\\Administrators\\Marrowin\\marrowind";
}

Result<std::unique_ptr<PipeServer>> open_pipe_server(RunMode mode) {
  return open_instance_server(std::make_unique<NamedPipeCalls>(wide_pipe_name(mode)));
}

Result<std::unique_ptr<PipeConnection>> connect_pipe(RunMode mode) {
  const std::wstring name = wide_pipe_name(mode);
  for (;;) {
    // GENERIC_WRITE would ask for FILE_APPEND_DATA, which users are not
    // granted; identification only, so the daemon learns who calls but
    // cannot act as the caller.
    const HANDLE h = CreateFileW(
        name.c_str(), GENERIC_READ | FILE_WRITE_DATA, 0, nullptr, OPEN_EXISTING,
        FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      auto connection = std::make_unique<PipeHandleConnection>(h, false);
      if (mode == RunMode::Dev)
        if (auto checked = check_dev_server(h); !checked) return fail(checked.error());
      return std::unique_ptr<PipeConnection>(std::move(connection));
    }
    const OsError e = last_os_error();
    if (e.code != ERROR_PIPE_BUSY) return fail(e);
    if (!WaitNamedPipeW(name.c_str(), kBusyWaitMs)) return last_os_error();
  }
}

}  // namespace marrowind
