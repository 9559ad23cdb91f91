#pragma once

// A process under measurement and the FIFO its frame probe listens on.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app_bench.h"

namespace mwbench {

class Commands {
 public:
  explicit Commands(std::filesystem::path path) : path_(std::move(path)) {
    ::mkfifo(path_.c_str(), 0600);
  }
  ~Commands() {
    if (fd_ >= 0) ::close(fd_);
  }
  Commands(const Commands&) = delete;
  Commands& operator=(const Commands&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // The process opened its end when the probe was installed, before any
  // frame.
  bool send(const std::string& line) {
    if (fd_ < 0) fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
    const std::string text = line + "\n";
    return fd_ >= 0 && ::write(fd_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

inline std::filesystem::path commandsIn(const std::filesystem::path& home) {
  std::filesystem::create_directories(home);
  return home / "commands";
}

// A process under measurement, with the FIFO its probe listens on.
struct Measured {
  Measured(const Programs& p, const std::filesystem::path& home, std::vector<std::string> argv,
           const std::string& probeItem, std::map<std::string, std::string> env = {})
      : name(home.filename().string()), commands(commandsIn(home)) {
    env["MW_PROBE_COMMANDS"] = commands.path().string();
    child = std::make_unique<Child>(p, home, std::move(argv), probeItem, false, std::move(env));
  }
  std::string name;
  // Declared before the child: the FIFO is made before the process opens it.
  Commands commands;
  std::unique_ptr<Child> child;
};

}  // namespace mwbench
