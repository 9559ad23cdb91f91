/*
 * Keeps at most one listening pipe instance and passes it from creation to a connected client.
 * open_instance_server makes the first; after that each wait_for_client uses the instance up, so
 * create_next_instance has to succeed before the next wait.
 */
#include "pipe_instances.h"

namespace marrowind {
namespace {

class InstanceServer final : public PipeServer {
 public:
  InstanceServer(std::unique_ptr<PipeInstanceCalls> calls, PipeInstanceCalls::Instance first)
      : calls_(std::move(calls)), listening_(first) {}
  ~InstanceServer() override {
    if (listening_ != nullptr) calls_->close(listening_);
  }

  Result<std::unique_ptr<PipeConnection>> wait_for_client() override {
    // Ownership leaves the member before the wait, so the destructor cannot close an instance that
    // was already closed or handed to a connection.
    const auto instance = listening_;
    listening_ = nullptr;
    if (instance == nullptr) return OsError::custom("no listening pipe instance");
    if (auto connected = calls_->wait_for_client(instance); !connected) {
      calls_->close(instance);
      return fail(connected.error());
    }
    return calls_->connection(instance);
  }

  Result<void> create_next_instance() override {
    // An instance still listening is kept, so a repeated call creates nothing.
    if (listening_ != nullptr) return {};
    auto next = calls_->create(false);
    if (!next) return fail(next.error());
    listening_ = next.value();
    return {};
  }

 private:
  std::unique_ptr<PipeInstanceCalls> calls_;
  PipeInstanceCalls::Instance listening_;
};

}  // namespace

Result<std::unique_ptr<PipeServer>> open_instance_server(std::unique_ptr<PipeInstanceCalls> calls) {
  auto first = calls->create(true);
  if (!first) return fail(first.error());
  return std::unique_ptr<PipeServer>(new InstanceServer(std::move(calls), first.value()));
}

}  // namespace marrowind
