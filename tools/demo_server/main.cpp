// mw_demo_server: the demo control server as a program, for ./dev run and
// the app benchmarks. Listens on 127.0.0.1 until SIGINT or SIGTERM.
//
//   mw_demo_server --password-file FILE [--url-file FILE] [--log FILE]
//                  [--devices N] [--host-name NAME] [--live]
//
// The password of the seeded accounts comes from a file so that it never
// shows in a process list. One line per answered request goes to the log:
// time, method, path and status; never a header or a body. With --live the
// online devices were last seen at each answer, as on a real server.

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>

#include "demo_control_server.h"

namespace {

int usage(const std::string& problem) {
  std::cerr << "mw_demo_server: " << problem << "\n"
            << "usage: mw_demo_server --password-file FILE [--url-file FILE] [--log FILE]"
               " [--devices N] [--host-name NAME] [--live]\n";
  return 2;
}

// Paths come from outside: anything but printable ASCII is escaped.
std::string escaped(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  return out;
}

bool writeFileAtomically(const std::string& path, const std::string& content) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << content;
    if (!out.flush()) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string passwordFile, urlFile, logFile;
  mwdemo::DemoOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--live") {
      options.live = true;
      continue;
    }
    if (i + 1 >= argc) return usage("missing value after " + arg);
    const std::string value = argv[++i];
    if (arg == "--password-file") {
      passwordFile = value;
    } else if (arg == "--url-file") {
      urlFile = value;
    } else if (arg == "--log") {
      logFile = value;
    } else if (arg == "--host-name") {
      if (value.empty()) return usage("--host-name needs a name");
      options.hostName = value;
    } else if (arg == "--devices") {
      char* end = nullptr;
      const unsigned long n = std::strtoul(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || n < 1 || n > 100000)
        return usage("--devices takes a number from 1 to 100000");
      options.devices = n;
    } else {
      return usage("unknown option " + arg);
    }
  }
  if (passwordFile.empty()) return usage("--password-file is needed");
  {
    std::ifstream in(passwordFile);
    if (!in) return usage("cannot read the password file " + passwordFile);
    std::getline(in, options.password);
  }
  if (options.password.empty()) return usage("the password file is empty");

  // Signals are taken by sigwait below, not by any serving thread.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::FILE* log = logFile.empty() ? nullptr : std::fopen(logFile.c_str(), "a");
  if (!logFile.empty() && !log) return usage("cannot open the log " + logFile);

  try {
    mwdemo::DemoControlServer server(options);
    std::mutex logMutex;
    server.observeAnswers([&](const mwtest::RecordedRequest& request, int status) {
      if (!log) return;
      std::lock_guard lock(logMutex);
      std::fprintf(log, "%s %s %s %d\n", mwdemo::isoTime(mwdemo::Clock::now()).c_str(),
                   escaped(request.method).c_str(), escaped(request.rawPath).c_str(), status);
      std::fflush(log);
    });
    if (!urlFile.empty() && !writeFileAtomically(urlFile, server.baseUrl() + "\n"))
      return usage("cannot write " + urlFile);
    std::cout << "mw_demo_server: listening on " << server.baseUrl() << std::endl;
    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
  } catch (const std::exception& e) {
    std::cerr << "mw_demo_server: " << e.what() << "\n";
    return 1;
  }
  if (log) std::fclose(log);
  return 0;
}
