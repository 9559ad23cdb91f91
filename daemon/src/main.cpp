#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli.h"

int main(int argc, char** argv) {
#ifdef SIGPIPE
  // A client that hangs up early must not end the daemon.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  int status = 1;
  try {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    status = marrowind::cli_main(args);
  } catch (...) {
    std::fputs("marrowind: internal error\n", stderr);
  }
  std::fflush(stdout);
  std::fflush(stderr);
  // Daemon threads are never joined: end without running destructors.
  std::_Exit(status);
}
