#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli.h"
#include "system_info.h"

int main(int argc, char** argv) {
#ifdef SIGPIPE
  // A client that hangs up early must not end the daemon.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  int status = 1;
  try {
    marrowind::platform::prepare_standard_streams();
    status = marrowind::cli_main(marrowind::platform::command_line_arguments(argc, argv));
  } catch (...) {
    std::fputs("marrowind: internal error\n", stderr);
  }
  std::fflush(stdout);
  std::fflush(stderr);
  // Daemon threads are never joined: end without running destructors.
  std::_Exit(status);
}
