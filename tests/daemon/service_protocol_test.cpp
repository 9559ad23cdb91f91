// The service run's reports and control answers, and the stop channel
// between the control handler and the service thread.

#include "service_protocol.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "windows_command_line.h"

namespace marrowind {
namespace {

namespace proto = service_protocol;
using proto::StatusReport;

// Records the order of what the run does, reports included.
class FakeRun final : public platform::ServiceRun {
 public:
  explicit FakeRun(std::vector<std::string>& log, bool start_ok = true)
      : log_(log), start_ok_(start_ok) {}
  Result<void, std::string> start_daemon() override {
    log_.push_back("start");
    if (!start_ok_) return fail(std::string("cannot open the local API (busy)"));
    return {};
  }
  void stop_daemon() override { log_.push_back("stop"); }
  void record_failure(std::string_view text) override {
    log_.push_back("failure: " + std::string(text));
  }

 private:
  std::vector<std::string>& log_;
  bool start_ok_;
};

std::string describe(const StatusReport& r) {
  return "report " + std::to_string(r.state) + " accepts " + std::to_string(r.controls_accepted) +
         " exit " + std::to_string(r.win32_exit_code) + "/" + std::to_string(r.service_exit_code) +
         " hint " + std::to_string(r.wait_hint_ms);
}

TEST(ServiceProtocol, StopControlWhileRunningStopsOnce) {
  std::vector<std::string> log;
  FakeRun run(log);
  auto ends = StopChannel::make();
  std::promise<void> running;
  auto service = std::async(std::launch::async, [&] {
    return proto::run(run, ends.receiver, [&](const StatusReport& r) {
      log.push_back(describe(r));
      if (r.state == proto::kRunning) running.set_value();
    });
  });
  running.get_future().wait();

  // The handler's side, as the dispatcher thread runs it.
  EXPECT_EQ(proto::handle_control(proto::kControlInterrogate, ends.sender), proto::kNoError);
  EXPECT_EQ(proto::handle_control(0x2 /* pause */, ends.sender), proto::kCallNotImplemented);
  EXPECT_EQ(proto::handle_control(0x12345, ends.sender), proto::kCallNotImplemented);
  EXPECT_FALSE(ends.sender.released());
  EXPECT_EQ(proto::handle_control(proto::kControlStop, ends.sender), proto::kNoError);
  EXPECT_TRUE(ends.sender.released());
  // Controls after the release touch nothing and still succeed.
  EXPECT_EQ(proto::handle_control(proto::kControlShutdown, ends.sender), proto::kNoError);
  EXPECT_EQ(proto::handle_control(proto::kControlPreshutdown, ends.sender), proto::kNoError);

  EXPECT_TRUE(service.get().ok());
  EXPECT_EQ(log, (std::vector<std::string>{
                     "report 2 accepts 0 exit 0/0 hint 10000",
                     "start",
                     "report 4 accepts 5 exit 0/0 hint 10000",
                     "report 3 accepts 0 exit 0/0 hint 10000",
                     "stop",
                     "report 1 accepts 0 exit 0/0 hint 10000",
                 }));
}

TEST(ServiceProtocol, ShutdownAndPreshutdownStopToo) {
  for (std::uint32_t control : {proto::kControlShutdown, proto::kControlPreshutdown}) {
    auto ends = StopChannel::make();
    EXPECT_EQ(proto::handle_control(control, ends.sender), proto::kNoError);
    EXPECT_TRUE(ends.receiver.wait()) << control;
  }
}

TEST(ServiceProtocol, FailedStartIsRecordedThenReportedAsAFailure) {
  std::vector<std::string> log;
  FakeRun run(log, false);
  auto ends = StopChannel::make();
  auto result =
      proto::run(run, ends.receiver, [&](const StatusReport& r) { log.push_back(describe(r)); });
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "service failed: cannot open the local API (busy)");
  // The line is in the log before the manager hears "stopped"; the exit
  // code is what makes the manager's restart rule apply.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "report 2 accepts 0 exit 0/0 hint 10000",
                     "start",
                     "failure: cannot open the local API (busy)",
                     "report 1 accepts 0 exit 1066/1 hint 10000",
                 }));
}

TEST(ServiceProtocol, ReleasedSenderEndsTheWaitWithoutAMessage) {
  auto ends = StopChannel::make();
  ends.sender.send();
  ends.sender.send();
  ends.sender.release();
  EXPECT_TRUE(ends.receiver.wait());
  EXPECT_TRUE(ends.receiver.wait());
  EXPECT_FALSE(ends.receiver.wait());
  EXPECT_FALSE(ends.sender.send());

  // A sender dropped with nothing sent also ends the wait.
  auto other = StopChannel::make();
  auto waiting = std::async(std::launch::async, [&] { return other.receiver.wait(); });
  { StopChannel::Sender gone = std::move(other.sender); }
  EXPECT_FALSE(waiting.get());
}

TEST(WindowsCommandLine, QuotesAsWindowsSplitsArguments) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {R"(C:\Marrowin\marrowind.exe)", R"(C:\Marrowin\marrowind.exe)"},
      {R"(C:\Program Files\Marrowin\marrowind.exe)",
       R"("C:\Program Files\Marrowin\marrowind.exe")"},
      {"", R"("")"},
      {"a\tb", "\"a\tb\""},
      {"a\nb", "\"a\nb\""},
      {"a\vb", "\"a\vb\""},
      // Backslashes only count before a quote or the closing quote.
      {R"(C:\a b\)", R"("C:\a b\\")"},
      {R"(C:\a b\\)", R"("C:\a b\\\\")"},
      {R"(say "hi")", R"("say \"hi\"")"},
      {R"(a\"b)", R"("a\\\"b")"},
      {R"(a\\b c)", R"("a\\b c")"},
  };
  for (const auto& c : cases) EXPECT_EQ(quote_windows_argument(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace marrowind
