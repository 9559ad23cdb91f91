#pragma once
// The instance life cycle of a named-pipe server over the platform's calls:
// only the daemon's first instance claims the name, every later one joins
// it, and an instance whose wait failed is closed before the next is made.
// Kept apart from the Win32 calls so that it is tested on any platform.

#include <memory>

#include "pipe_server.h"

namespace marrowind {

class PipeInstanceCalls {
 public:
  using Instance = void*;
  virtual ~PipeInstanceCalls() = default;
  // `first`: fail when any instance of the name exists (another daemon).
  virtual Result<Instance> create(bool first) = 0;
  // Blocks until a client has connected; one that connected before the
  // wait counts as connected.
  virtual Result<void> wait_for_client(Instance instance) = 0;
  virtual void close(Instance instance) = 0;
  // Hands a connected instance over; the connection closes it.
  virtual std::unique_ptr<PipeConnection> connection(Instance instance) = 0;
};

// Creates the first instance; its failure is the start-up's error.
Result<std::unique_ptr<PipeServer>> open_instance_server(std::unique_ptr<PipeInstanceCalls> calls);

}  // namespace marrowind
