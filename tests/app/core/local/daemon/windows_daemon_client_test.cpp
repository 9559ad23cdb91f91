// The daemon client against a real development daemon, against sockets that
// misbehave, and its elevation, start entry and installer test.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <thread>

#include "core/data/api_exception.h"
#include "core/local/daemon/windows_daemon_client.h"
#include "core/models/shown_text.h"
#include "fake_control_server/fake_http_server.h"
#include "fake_control_server/fake_machine_api.h"
#include "wait_for.h"

namespace {

// Runs the event loop until the task ends and hands back its value. Use it only where the task is
// expected to succeed; failures go through failureOf or codeOf.
template <class T>
T wait(QCoro::Task<T>&& task) {
  return QCoro::waitFor(std::move(task));
}

// waitFor of this QCoro never returns when the task throws: catch inside.
template <class T>
QCoro::Task<QString> codeTask(QCoro::Task<T> task) {
  try {
    co_await std::move(task);
  } catch (const ApiException& e) {
    // Code and message travel in one string. Callers split at the first bar, so a message may hold
    // further bars as long as the code has none.
    co_return e.code() + QLatin1Char('|') + e.message();
  }
  // Success gets a visible marker of its own, so it cannot be mistaken for an exception with an
  // empty code.
  co_return QStringLiteral("(none)|");
}

template <class T>
QString failureOf(QCoro::Task<T>&& task) {
  return QCoro::waitFor(codeTask(std::move(task)));
}

template <class T>
QString codeOf(QCoro::Task<T>&& task) {
  return failureOf(std::move(task)).section(QLatin1Char('|'), 0, 0);
}

// A Unix socket that accepts and answers `reply` (or never answers); a
// request holding `holdWhen` is never answered either.
class FakeSocket {
 public:
  // The socket is bound and listening before the thread starts, so a client may connect as soon as
  // the constructor returns. The path must fit sun_path, terminator included.
  FakeSocket(const QString& path, std::optional<std::string> reply,
             std::optional<std::string> holdWhen = std::nullopt)
      : path_(path.toStdString()) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, path_.c_str());
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(::listen(fd_, 8), 0);
    // The reply and the hold text are captured by copy, because the thread runs on after the
    // constructor's parameters are gone.
    thread_ = std::thread([this, reply, holdWhen] {
      for (;;) {
        const int c = ::accept(fd_, nullptr, nullptr);
        // The connection made by the destructor ends up here: it wakes the blocking accept, is
        // closed and is not counted.
        if (c < 0 || stop_) {
          if (c >= 0) ::close(c);
          return;
        }
        // Counted before the request is read, so accepted() also covers connections that get no
        // answer.
        ++accepted_;
        if (reply) {
          char buf[4096];
          const ssize_t n = ::recv(c, buf, sizeof buf, 0);
          const std::string request(buf, n > 0 ? static_cast<size_t>(n) : 0);
          if (holdWhen && request.find(*holdWhen) != std::string::npos) {
            // Keeping the descriptor open matters: closing it would show the client an end of
            // stream, while here only its own deadline can end the wait.
            held_.push_back(c);
            continue;
          }
          (void)::send(c, reply->data(), reply->size(), MSG_NOSIGNAL);
          ::close(c);
        } else {
          held_.push_back(c);  // never answers
        }
      }
    });
  }
  // The order is fixed: set the flag, wake accept with a connection, join, and only then close the
  // held descriptors, which belong to the thread until it ends. Unlinking the path lets the next
  // FakeSocket bind the same name.
  ~FakeSocket() {
    stop_ = true;
    const int c = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, path_.c_str());
    (void)::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::close(c);
    thread_.join();
    for (int h : held_) ::close(h);
    ::close(fd_);
    ::unlink(path_.c_str());
  }
  int accepted() const { return accepted_; }

 private:
  std::string path_;
  int fd_ = -1;
  // Atomic, as the test's thread sets it while the accepting thread reads it; accepted_ is shared
  // the other way round.
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  // Has no lock: the thread fills it and the destructor reads it after the join.
  std::vector<int> held_;
  std::thread thread_;
};

// Settings that keep a test inside `dir` and make it quick. The environment starts empty, so no
// ProgramFiles or config folder of the machine leaks in, and the 300 ms deadlines let tests with
// silent daemons end soon. Tests with a real daemon raise them.
WindowsDaemonClient::Settings shortSettings(const QTemporaryDir& dir) {
  WindowsDaemonClient::Settings s;
  s.appExecutable = dir.filePath(QStringLiteral("app/marrowin"));
  s.environment = QProcessEnvironment();
  s.environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
  s.exchangeDeadline = std::chrono::milliseconds(300);
  s.upDeadline = std::chrono::milliseconds(300);
  s.busyWait = std::chrono::milliseconds(50);
  return s;
}

// Whether a connection to the Unix socket at `path` is taken now. Its file
// appears when the daemon binds it, a moment before it listens.
bool acceptsConnections(const QString& path) {
  const std::string name = path.toStdString();
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, name.c_str());
  // The kernel completes a connect once the socket listens, before any accept, and refuses it
  // while the socket is only bound. The daemon sees a connection that closes without a request.
  const bool taken = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return taken;
}

// A development daemon in a temporary folder, killed at the end.
class DevDaemonProcess {
 public:
  // Creates the runtime folder first and points the daemon's folders into `dir`, keeping the rest
  // of the system environment. Starting does not wait, so call listening() before using the
  // socket.
  explicit DevDaemonProcess(const QTemporaryDir& dir)
      : socket_(dir.filePath(QStringLiteral("run/marrowind-dev.sock"))) {
    QDir().mkpath(dir.filePath(QStringLiteral("run")));
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LOCALAPPDATA"), dir.filePath(QStringLiteral("lad")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
    process_.setProcessEnvironment(env);
    process_.start(QStringLiteral(MARROWIND_EXE), {QStringLiteral("run"), QStringLiteral("--dev")});
  }
  // Waits after the kill so that the process is gone before the temporary folder is removed; for
  // that, declare the QTemporaryDir before this object.
  ~DevDaemonProcess() {
    process_.kill();
    process_.waitForFinished();
  }
  const QString& socket() const { return socket_; }
  // Waits until the daemon takes connections on its socket.
  ::testing::AssertionResult listening() const {
    // Polls with real connections instead of looking for the file, which would be there too early.
    return mwtest::waitFor([&] { return acceptsConnections(socket_); });
  }

 private:
  QString socket_;
  QProcess process_;
};

TEST(WindowsDaemonClient, AgainstARealDevDaemon) {
  QTemporaryDir dir;
  DevDaemonProcess daemon(dir);
  ASSERT_TRUE(daemon.listening());

  auto settings = shortSettings(dir);
  // A real daemon has real work to do, so the short deadlines meant for fake sockets are replaced.
  settings.exchangeDeadline = std::chrono::seconds(10);
  settings.upDeadline = std::chrono::seconds(20);
  // The first name has nothing behind it, so each exchange below works only if the client goes on
  // to the second.
  WindowsDaemonClient client({dir.filePath(QStringLiteral("run/absent.sock")), daemon.socket()},
                             settings);

  const auto status = wait(client.status());
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->state, QStringLiteral("needs_login"));
  EXPECT_FALSE(status->registered());
  EXPECT_TRUE(status->canControl());

  // The first check reads the status that comes with the command's own reply, the next one a fresh
  // read, which shows that the daemon kept the change.
  EXPECT_TRUE(wait(client.setUnattended(true)).unattended);
  EXPECT_TRUE(wait(client.status())->unattended);
  // Without a registration, down and logout succeed and leave the state as it was.
  EXPECT_EQ(wait(client.down()).state, QStringLiteral("needs_login"));
  EXPECT_EQ(wait(client.logout()).state, QStringLiteral("needs_login"));
  // The daemon's own refusal passes through with its code.
  const QString code = codeOf(client.up(QStringLiteral("not a server url"), QStringLiteral("k")));
  // The exact code is the daemon's business; it only matters that the call failed and was not
  // taken for an absent daemon.
  EXPECT_NE(code, QStringLiteral("daemon_missing"));
  EXPECT_NE(code, QStringLiteral("(none)"));
}

// Reads the status until `done` holds it, for at most `limit`.
template <class Done>
std::optional<DaemonStatus> statusWhen(WindowsDaemonClient& client, Done done,
                                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  // Overwritten by each poll and returned even when the time runs out. It may then be empty or not
  // fit `done`, which is why callers check the result again.
  std::optional<DaemonStatus> s;
  EXPECT_TRUE(mwtest::waitFor(
      [&] {
        s = wait(client.status());
        return s && done(*s);
      },
      limit));
  return s;
}

TEST(WindowsDaemonClient, UpThroughARealDaemonAgainstTheFakeServer) {
  // Declaration order is also teardown order in reverse: the daemon is killed before the fake
  // server goes, and the folder is removed last.
  QTemporaryDir dir;
  mwtest::FakeHttpServer server;
  mwtest::FakeMachineApi api(server);
  api.setHold(std::chrono::seconds(2));
  api.addAuthKey("key-ok");
  api.addAuthKey("key-used", mwtest::FakeMachineApi::KeyState::Used);
  DevDaemonProcess daemon(dir);
  ASSERT_TRUE(daemon.listening());

  auto settings = shortSettings(dir);
  settings.exchangeDeadline = std::chrono::seconds(10);
  settings.upDeadline = std::chrono::seconds(20);
  WindowsDaemonClient client({daemon.socket()}, settings);
  const QString url = QString::fromStdString(server.baseUrl());

  // The server's refusal comes back with its code and nothing is stored.
  EXPECT_EQ(failureOf(client.up(url, QStringLiteral("key-used"))),
            QStringLiteral("conflict|conflict (409): auth key already used"));
  EXPECT_FALSE(wait(client.status())->registered());

  // The address is given with a slash at the end, and the check of up.server below expects it back
  // without one.
  const DaemonStatus up =
      wait(client.up(url + QLatin1Char('/'), QStringLiteral("key-ok"), QStringLiteral("desktop")));
  // Fatal, because front() on an empty list would be undefined.
  ASSERT_EQ(api.devices().size(), 1u);
  const auto device = api.devices().front();
  EXPECT_TRUE(up.registered());
  EXPECT_TRUE(up.wantsUp());
  EXPECT_EQ(up.server, url);
  EXPECT_EQ(up.deviceId, QString::fromStdString(device.id));
  EXPECT_EQ(up.deviceName, QString::fromStdString(device.name));
  EXPECT_TRUE(up.youAreAdmin);
  EXPECT_TRUE(up.youAreOwner);

  // up() may return before the connection stands, so the connected state is polled for.
  const auto connected =
      statusWhen(client, [](const DaemonStatus& s) { return s.state == "connected"; });
  ASSERT_TRUE(connected.has_value());
  EXPECT_EQ(connected->state, QStringLiteral("connected"));
  EXPECT_TRUE(connected->online);

  // Down keeps the identity; up for the same server needs no key again.
  const DaemonStatus down = wait(client.down());
  EXPECT_EQ(down.state, QStringLiteral("stopped"));
  EXPECT_TRUE(down.registered());
  EXPECT_FALSE(down.wantsUp());
  // No key is passed. The same device id and an unchanged count of two registrations show that the
  // stored identity was used again.
  const DaemonStatus again = wait(client.up(url));
  EXPECT_EQ(again.deviceId, QString::fromStdString(device.id));
  EXPECT_EQ(api.registrations().size(), 2u);  // the refused one and the first
  EXPECT_TRUE(statusWhen(client, [](const DaemonStatus& s) { return s.online; }).value().online);

  // The server forgets the device: the daemon drops its identity.
  api.revokeToken(device.id);
  const auto removed =
      statusWhen(client, [](const DaemonStatus& s) { return s.state == "needs_login"; });
  ASSERT_TRUE(removed.has_value());
  EXPECT_EQ(removed->state, QStringLiteral("needs_login"));
  EXPECT_FALSE(removed->registered());
}

TEST(WindowsDaemonClient, MissingSilentAndUnreadableDaemons) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("d.sock"));
  // One client serves all the blocks below. Each block puts a new FakeSocket at the same path, and
  // the end of its scope frees the name for the next.
  WindowsDaemonClient client({path}, shortSettings(dir));

  // Nothing serves the name.
  EXPECT_FALSE(wait(client.status()).has_value());
  // The same absence shows in two ways: a status read gives an empty optional, while a command
  // throws.
  EXPECT_EQ(codeOf(client.down()), QStringLiteral("daemon_missing"));

  {
    // Accepts and never answers: the deadline ends the exchange, and two
    // status reads at once share one connection.
    FakeSocket silent(path, std::nullopt);
    int ended = 0;
    bool answered = false;
    // The lambda has a name because its coroutines reach `ended` and `answered` through it after
    // the call returns; a temporary would be gone by then.
    const auto note = [&](QCoro::Task<std::optional<DaemonStatus>> read) -> QCoro::Task<> {
      // The read stands on the left so that it is always awaited; with `answered` first, a true
      // value would skip it.
      answered = (co_await std::move(read)).has_value() || answered;
      ++ended;
    };
    // A QCoro task runs at once up to its first suspension, so both reads are under way before the
    // event loop turns.
    auto first = note(client.status());
    auto second = note(client.status());
    // Without the deadline the silent daemon would hold both for ever.
    ASSERT_TRUE(mwtest::waitForEq([&] { return ended; }, 2));
    EXPECT_FALSE(answered);
    // One connection for two reads proves that the second joined the first.
    EXPECT_EQ(silent.accepted(), 1);
    EXPECT_EQ(codeOf(client.up(QStringLiteral("https://c.example"))),
              QStringLiteral("daemon_missing"));
  }
  {
    // A status read asked for after a command starts after it: it does not
    // join an older read still in flight, which may predate the change.
    FakeSocket socket(path, "{\"ok\":true,\"status\":{\"state\":\"stopped\"}}\n", "status");
    // Requests that contain "status" are held and others answered, so this read stays in flight
    // while down() gets its reply.
    auto before = client.status();
    // Makes sure the older read has really reached the socket before the command is sent.
    ASSERT_TRUE(mwtest::waitForEq([&] { return socket.accepted(); }, 1));
    EXPECT_EQ(wait(client.down()).state, QStringLiteral("stopped"));
    auto after = client.status();
    // Three connections: the older read, the command and the newer read. Had the newer read joined
    // the older one, the count would stay at two.
    EXPECT_TRUE(mwtest::waitForEq([&] { return socket.accepted(); }, 3));
    // Both reads are held by the socket, so each ends at the deadline with no status.
    EXPECT_FALSE(wait(std::move(before)).has_value());
    EXPECT_FALSE(wait(std::move(after)).has_value());
  }
  // Each reply fails a status read quietly and a command with the given code. Broken JSON, a
  // second value after the first and a refusal without details give "daemon"; a refusal with a
  // code keeps it; a blank line counts as no daemon at all.
  const std::pair<std::string, QString> replies[] = {
      {"not json\n", QStringLiteral("daemon")},
      {"{\"ok\":true} {}\n", QStringLiteral("daemon")},
      {"{\"ok\":false}\n", QStringLiteral("daemon")},
      {"{\"ok\":false,\"error\":{\"code\":\"forbidden\",\"message\":\"no\"}}\n",
       QStringLiteral("forbidden")},
      {"   \n", QStringLiteral("daemon_missing")},
  };
  for (const auto& [reply, code] : replies) {
    SCOPED_TRACE(reply);
    FakeSocket socket(path, reply);
    EXPECT_FALSE(wait(client.status()).has_value());
    EXPECT_EQ(codeOf(client.logout()), code);
  }
  {
    // The daemon's own message goes into an error sentence: cut and without
    // direction controls, as a server's is.
    FakeSocket socket(path, "{\"ok\":false,\"error\":{\"code\":\"busy\",\"message\":\"\\u202e" +
                                std::string(512 * 1024, 'n') + "\"}}\n");
    // Takes everything after the first bar, which is the message without its code.
    const QString message = failureOf(client.logout()).section(QLatin1Char('|'), 1);
    // The reply holds 524288 letters after the direction control, so hitting the limit exactly
    // shows that the text was cut.
    EXPECT_EQ(message.size(), kShownTextLimit);
    EXPECT_FALSE(message.contains(QChar(0x202E)));
  }
  {
    // A device that is not an object leaves the status unregistered.
    FakeSocket socket(path,
                      "{\"ok\":true,\"status\":{\"state\":\"connected\",\"device\":\"d1\","
                      "\"owner\":\"H\\\\ann\"}} trailing\n");
    // The object is complete, but text follows it, so the whole reply is dropped instead of being
    // read up to its last brace.
    EXPECT_FALSE(wait(client.status()).has_value());
  }
  {
    FakeSocket socket(path,
                      "{\"ok\":true,\"status\":{\"state\":\"connected\",\"device\":\"d1\","
                      "\"owner\":\"H\\\\ann\",\"online\":1}}\n");
    // Here the same object stands alone. Fields of the wrong type do not spoil the reply: the
    // string for device gives no id and the number 1 for online reads as false, while the state is
    // kept.
    const auto s = wait(client.status());
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->state, QStringLiteral("connected"));
    EXPECT_FALSE(s->deviceId.has_value());
    EXPECT_FALSE(s->registered());
    EXPECT_FALSE(s->online);
    EXPECT_FALSE(s->canControl());
  }
}

TEST(WindowsDaemonClient, ElevatedInstallAndRemoval) {
  QTemporaryDir dir;
  auto settings = shortSettings(dir);
  const QString journal = dir.filePath(QStringLiteral("calls"));
  settings.elevateProgram = dir.filePath(QStringLiteral("pkexec"));
  QFile script(settings.elevateProgram);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // Writes each argument on its own line of the journal. The last command sets the exit status:
  // the second argument "install" gives 0 and anything else 1, so the removal below fails on
  // purpose.
  script.write(("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done >> '" + journal.toStdString() +
                "'\n[ \"$2\" = install ]\n")
                   .c_str());
  script.close();
  // Without the execute right the script could not be started, which is a different failure,
  // tested further down.
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  WindowsDaemonClient client({}, settings);
  // The daemon's file does not exist yet, so the call must fail before elevating; the journal
  // checked at the end has no trace of it.
  const QString missing = failureOf(client.installService());
  EXPECT_TRUE(missing.startsWith(QStringLiteral("daemon_missing|")));
  EXPECT_TRUE(missing.contains(dir.filePath(QStringLiteral("app/marrowind"))));
  QDir().mkpath(dir.filePath(QStringLiteral("app")));
  // Opening for writing creates an empty file. That is enough, because the script only records the
  // path and does not run it.
  QFile(dir.filePath(QStringLiteral("app/marrowind"))).open(QIODevice::WriteOnly);
  EXPECT_EQ(codeOf(client.installService()), QStringLiteral("(none)"));
  // The program started but returned 1, and that exit status is what becomes service_failed.
  EXPECT_EQ(codeOf(client.uninstallService()), QStringLiteral("service_failed"));
  QFile calls(journal);
  ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
  const QString daemon = dir.filePath(QStringLiteral("app/marrowind"));
  EXPECT_EQ(QString::fromUtf8(calls.readAll()),
            daemon + QStringLiteral("\ninstall\n") + daemon + QStringLiteral("\nuninstall\n"));
}

// Lets a task run without blocking the caller. The result sits behind a shared pointer, so a task
// that ends after the test has given up still writes to live memory.
QCoro::Task<> keepCode(QCoro::Task<QString> task, std::shared_ptr<std::optional<QString>> out) {
  *out = co_await std::move(task);
}

TEST(WindowsDaemonClient, AnElevationThatCannotStartFailsAtOnce) {
  struct Case {
    const char* name;
    const char* program;
    bool present;  // a file that is not executable
  } cases[] = {{"missing", "nowhere/pkexec", false}, {"not executable", "pkexec", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    auto settings = shortSettings(dir);
    settings.elevateProgram = dir.filePath(QString::fromUtf8(c.program));
    // A file newly created by QFile has no execute right, which gives the second case: the program
    // is found but cannot be started.
    if (c.present) QFile(settings.elevateProgram).open(QIODevice::WriteOnly);
    QDir().mkpath(dir.filePath(QStringLiteral("app")));
    // The daemon must be present, or the call would stop at daemon_missing and not reach the
    // elevation.
    QFile(dir.filePath(QStringLiteral("app/marrowind"))).open(QIODevice::WriteOnly);
    WindowsDaemonClient client({}, settings);

    using Action = QCoro::Task<> (WindowsDaemonClient::*)();
    for (Action action :
         {&WindowsDaemonClient::installService, &WindowsDaemonClient::uninstallService}) {
      auto code = std::make_shared<std::optional<QString>>();
      // Started but not waited for, so that the polling below sets the time limit; a plain wait
      // would last as long as the client does.
      keepCode(codeTask((client.*action)()), code);
      // Long before any wait for a program that never says it started.
      ASSERT_TRUE(mwtest::waitFor([&] { return code->has_value(); }));
      // The card's sentence, not the program's path.
      EXPECT_TRUE(code->value().startsWith(QStringLiteral("service_failed|")))
          << code->value().toStdString();
      EXPECT_FALSE(code->value().contains(settings.elevateProgram));
    }
  }
}

TEST(WindowsDaemonClient, StartEntryAndInstallerFolder) {
  QTemporaryDir dir;
  auto settings = shortSettings(dir);
  // Holds the characters that need escaping in the Exec line of a desktop entry. A quote gets a
  // backslash, which the file's string rules double, so " becomes \\" and $ becomes \\$; a percent
  // sign is doubled, as a single one starts a field code.
  settings.appExecutable = QStringLiteral("/opt/My \"Apps\" $HOME 100%/marrowin");
  WindowsDaemonClient client({}, settings);
  EXPECT_FALSE(wait(client.launchAtSignIn()));
  EXPECT_EQ(codeOf(client.setLaunchAtSignIn(false)), QStringLiteral("(none)"));  // absent: fine
  EXPECT_EQ(codeOf(client.setLaunchAtSignIn(true)), QStringLiteral("(none)"));
  EXPECT_TRUE(wait(client.launchAtSignIn()));
  // This is below the XDG_CONFIG_HOME that shortSettings sets, so the user's own autostart folder
  // stays untouched.
  QFile entry(dir.filePath(QStringLiteral("config/autostart/marrowin.desktop")));
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(entry.readAll())
                  .contains(QStringLiteral(
                      "Exec=\"/opt/My \\\\\"Apps\\\\\" \\\\$HOME 100%%/marrowin\" --tray\n")));
  EXPECT_EQ(codeOf(client.setLaunchAtSignIn(false)), QStringLiteral("(none)"));
  EXPECT_FALSE(wait(client.launchAtSignIn()));

  struct Case {
    const char* w6432;
    const char* files;
    QString app;
    bool managed;
  };
  // The folder /OPT matches although this file system tells the cases apart, because only text is
  // compared. In the /usr row ProgramW6432 is set and does not match, and ProgramFiles is then not
  // tried.
  const Case cases[] = {
      {"/opt", nullptr, QStringLiteral("/opt/Marrowin/marrowin"), true},
      {"/OPT", nullptr, QStringLiteral("/opt/marrowin/marrowin"), true},
      {nullptr, "/opt", QStringLiteral("/opt/Marrowin/marrowin"), true},
      {"/opt/", nullptr, QStringLiteral("/opt/Marrowin/marrowin"), false},
      {"/usr", "/opt", QStringLiteral("/opt/Marrowin/marrowin"), false},
      {nullptr, nullptr, QStringLiteral("/opt/Marrowin/marrowin"), false},
  };
  for (const auto& c : cases) {
    auto s = shortSettings(dir);
    // A null pointer leaves the variable out altogether, which is not the same as setting it to an
    // empty text.
    if (c.w6432) s.environment.insert(QStringLiteral("ProgramW6432"), QString::fromUtf8(c.w6432));
    if (c.files) s.environment.insert(QStringLiteral("ProgramFiles"), QString::fromUtf8(c.files));
    s.appExecutable = c.app;
    EXPECT_EQ(WindowsDaemonClient({}, s).managedByInstaller(), c.managed) << c.app.toStdString();
  }
}

// The Windows side on this machine: programs are recorded, not started.
struct WindowsSide {
  struct Run {
    QString program;
    QStringList arguments;
  };

  // The recorder captures `this`, also in copies of the settings, so this object must stay in
  // place and outlive the clients made from it.
  explicit WindowsSide(const QTemporaryDir& dir) : settings(shortSettings(dir)) {
    settings.windowsSide = true;
    settings.systemFolder = QStringLiteral("C:\\Windows\\System32");
    settings.appExecutable = QStringLiteral("C:\\Program Files\\Marrowin\\marrowin.exe");
    settings.runProcess = [this](QString program, QStringList arguments) -> QCoro::Task<int> {
      runs.push_back({program, arguments});
      co_return exitCode;
    };
  }

  WindowsDaemonClient::Settings settings;
  std::vector<Run> runs;
  // Read at the moment of each run, so a test can change it between calls on the same client.
  int exitCode = 0;
};

TEST(WindowsDaemonClient, WindowsStartEntryIsTheRunKeyThroughRegExe) {
  QTemporaryDir dir;
  WindowsSide side(dir);
  WindowsDaemonClient client({}, side.settings);
  const QString reg = QStringLiteral("C:\\Windows\\System32\\reg.exe");
  const QString key = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");

  // reg.exe ends with 1 when the value is not found, which the client reads as "no start entry"
  // and not as an error.
  side.exitCode = 1;
  EXPECT_FALSE(wait(client.launchAtSignIn()));
  side.exitCode = 0;
  EXPECT_TRUE(wait(client.launchAtSignIn()));
  EXPECT_EQ(codeOf(client.setLaunchAtSignIn(true)), QStringLiteral("(none)"));
  side.exitCode = 1;
  // The same exit code 1 is an error when adding but counts as success when deleting, as the next
  // check shows.
  EXPECT_EQ(failureOf(client.setLaunchAtSignIn(true)),
            QStringLiteral("internal|Could not change the Windows startup setting."));
  // Turning off an entry that is not there succeeds.
  EXPECT_EQ(codeOf(client.setLaunchAtSignIn(false)), QStringLiteral("(none)"));

  // Runs 0 and 1 are the queries, 2 and 3 the additions and 4 the deletion. The check is fatal
  // because the lines below index into the list.
  ASSERT_EQ(side.runs.size(), 5u);
  for (const auto& run : side.runs) EXPECT_EQ(run.program, reg);
  EXPECT_EQ(side.runs[0].arguments, (QStringList{"query", key, "/v", "Marrowin"}));
  EXPECT_EQ(side.runs[2].arguments,
            (QStringList{"add", key, "/v", "Marrowin", "/t", "REG_SZ", "/d",
                         "\"C:\\Program Files\\Marrowin\\marrowin.exe\" --tray", "/f"}));
  EXPECT_EQ(side.runs[4].arguments, (QStringList{"delete", key, "/v", "Marrowin", "/f"}));
  // The Linux stand-in's file is not touched.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("config/autostart"))));

  // reg.exe only from the system's own folder.
  side.settings.systemFolder.clear();
  // A new client is built from the changed settings. It throws instead of answering false, and the
  // unchanged count of runs shows that no bare "reg.exe" was tried.
  WindowsDaemonClient unknown({}, side.settings);
  EXPECT_EQ(codeOf(unknown.launchAtSignIn()), QStringLiteral("internal"));
  EXPECT_EQ(side.runs.size(), 5u);
}

TEST(WindowsDaemonClient, WindowsElevationRunsPowerShellWithTheQuotedDaemon) {
  QTemporaryDir dir;
  WindowsSide side(dir);
  // A folder name that would end a literal quoted with the ASCII apostrophe
  // doubled only; on this machine it is one file name inside `dir`.
  const QString folder = QStringLiteral("C:\\Users\\o\u2019; calc; \u2018'");
  // Only the last backslash separates the program from its folder here; the slash after dir.path()
  // is what the real file system sees.
  side.settings.appExecutable = dir.path() + QLatin1Char('/') + folder + "\\marrowin.exe";
  const QString daemon = dir.path() + QLatin1Char('/') + folder + "\\marrowind.exe";
  WindowsDaemonClient client({}, side.settings);

  // The file is not created yet, so the message names the full path that was looked for and
  // PowerShell is not run.
  EXPECT_EQ(failureOf(client.installService()),
            "daemon_missing|marrowind.exe is missing next to the app (" + daemon + ").");
  EXPECT_TRUE(side.runs.empty());
  ASSERT_TRUE(QFile(daemon).open(QIODevice::WriteOnly));

  EXPECT_EQ(codeOf(client.installService()), QStringLiteral("(none)"));
  side.exitCode = 1223;  // the elevation prompt declined
  EXPECT_EQ(codeOf(client.uninstallService()), QStringLiteral("service_failed"));
  ASSERT_EQ(side.runs.size(), 2u);
  const QString quoted = dir.path() + QStringLiteral(
                                          "/C:\\Users\\o\u2019\u2019; calc; \u2018\u2018''"
                                          "\\marrowind.exe");
  EXPECT_EQ(side.runs[0].program,
            QStringLiteral("C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe"));
  EXPECT_EQ(side.runs[0].arguments,
            (QStringList{"-NoProfile", "-NonInteractive", "-Command",
                         "$p = Start-Process -FilePath '" + quoted +
                             "' -ArgumentList 'install' -Verb RunAs -WindowStyle Hidden -Wait "
                             "-PassThru; exit $p.ExitCode"}));
  // Run 1 is the declined removal: it was still issued, with the other verb in the same script.
  EXPECT_TRUE(side.runs[1].arguments.at(3).contains(QStringLiteral("-ArgumentList 'uninstall'")));
}

TEST(WindowsDaemonClient, WindowsInstallerFolderComparesLowerCasedText) {
  QTemporaryDir dir;
  struct Case {
    const char* w6432;
    const char* files;
    QString app;
    bool managed;
  };
  const Case cases[] = {
      {"C:\\Program Files", nullptr, QStringLiteral("c:\\program files\\MARROWIN\\marrowin.exe"),
       true},
      // Letters beyond ASCII are lower-cased too.
      {"D:\\PROGRAMMÉ", nullptr, QStringLiteral("d:\\programmé\\marrowin\\marrowin.exe"), true},
      {nullptr, "C:\\Program Files", QStringLiteral("C:\\Program Files\\Marrowin\\marrowin.exe"),
       true},
      {"C:\\Program Files\\", nullptr, QStringLiteral("C:\\Program Files\\Marrowin\\marrowin.exe"),
       false},
      {"C:\\Program Files", nullptr, QStringLiteral("C:\\PROGRA~1\\Marrowin\\marrowin.exe"), false},
      {nullptr, nullptr, QStringLiteral("C:\\Program Files\\Marrowin\\marrowin.exe"), false},
  };
  for (const auto& c : cases) {
    // A fresh side for each case, so that variables set for one row do not stay for the next.
    WindowsSide side(dir);
    if (c.w6432)
      side.settings.environment.insert(QStringLiteral("ProgramW6432"), QString::fromUtf8(c.w6432));
    if (c.files)
      side.settings.environment.insert(QStringLiteral("ProgramFiles"), QString::fromUtf8(c.files));
    // Set after the constructor, which fills in a default path of its own.
    side.settings.appExecutable = c.app;
    EXPECT_EQ(WindowsDaemonClient({}, side.settings).managedByInstaller(), c.managed)
        << c.app.toStdString();
  }
}

}  // namespace

// The variable replaces the default name and is not added to it, so the list has one entry in each
// case. Set but empty counts as not set, unlike an empty ProgramW6432 in the installer folder
// test.
TEST(WindowsDaemonClient, PipeFromTheEnvironment) {
  QProcessEnvironment env;
  EXPECT_EQ(daemonPipeNames(env), QStringList{QStringLiteral("/run/marrowin/marrowind.sock")});
  env.insert(QStringLiteral("MARROWIN_DAEMON_PIPE"), QString());
  EXPECT_EQ(daemonPipeNames(env), QStringList{QStringLiteral("/run/marrowin/marrowind.sock")});
  env.insert(QStringLiteral("MARROWIN_DAEMON_PIPE"), QStringLiteral("/tmp/x/marrowind-dev.sock"));
  EXPECT_EQ(daemonPipeNames(env), QStringList{QStringLiteral("/tmp/x/marrowind-dev.sock")});
}
