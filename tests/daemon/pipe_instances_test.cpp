#include "pipe_instances.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace marrowind {
namespace {

struct Journal {
  std::vector<std::string> calls;
  std::deque<bool> waits;  // the result of each wait, in turn
  bool create_ok = true;
};

class FakeConnection final : public PipeConnection {
 public:
  explicit FakeConnection(std::intptr_t id) : id(id) {}
  Result<std::size_t> read(char*, std::size_t, Deadline) override { return std::size_t{0}; }
  Result<std::size_t> write(const char*, std::size_t size, Deadline) override { return size; }
  Result<Caller> identify_caller() override { return Caller{}; }
  void close() override {}
  std::intptr_t id;
};

class FakeCalls final : public PipeInstanceCalls {
 public:
  explicit FakeCalls(Journal& j) : j_(j) {}
  Result<Instance> create(bool first) override {
    j_.calls.push_back(first ? "create first" : "create");
    if (!j_.create_ok) {
      OsError e = OsError::custom("Access is denied.");
      e.code = 5;
      return e;
    }
    return reinterpret_cast<Instance>(++next_);
  }
  Result<void> wait_for_client(Instance i) override {
    j_.calls.push_back("wait " + id(i));
    const bool ok = j_.waits.empty() || j_.waits.front();
    if (!j_.waits.empty()) j_.waits.pop_front();
    if (!ok) return OsError::custom("wait failed");
    return {};
  }
  void close(Instance i) override { j_.calls.push_back("close " + id(i)); }
  std::unique_ptr<PipeConnection> connection(Instance i) override {
    j_.calls.push_back("hand over " + id(i));
    return std::make_unique<FakeConnection>(reinterpret_cast<std::intptr_t>(i));
  }

 private:
  static std::string id(Instance i) { return std::to_string(reinterpret_cast<std::intptr_t>(i)); }
  Journal& j_;
  std::intptr_t next_ = 0;
};

using Calls = std::vector<std::string>;

TEST(PipeInstances, OnlyTheFirstInstanceClaimsTheNameAndAFailedClaimIsTheError) {
  Journal taken;
  taken.create_ok = false;
  auto refused = open_instance_server(std::make_unique<FakeCalls>(taken));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text(), "Access is denied. (os error 5)");
  EXPECT_EQ(taken.calls, (Calls{"create first"}));

  Journal j;
  auto server = open_instance_server(std::make_unique<FakeCalls>(j));
  ASSERT_TRUE(server);
  for (int round = 0; round < 2; ++round) {
    auto client = server.value()->wait_for_client();
    ASSERT_TRUE(client);
    ASSERT_TRUE(server.value()->create_next_instance());
  }
  EXPECT_EQ(j.calls, (Calls{"create first", "wait 1", "hand over 1", "create", "wait 2",
                            "hand over 2", "create"}));
}

TEST(PipeInstances, InstanceOfAFailedWaitIsClosedAndANewOneJoinsTheName) {
  Journal j;
  j.waits = {false, true};
  auto server = open_instance_server(std::make_unique<FakeCalls>(j));
  ASSERT_TRUE(server);
  EXPECT_FALSE(server.value()->wait_for_client());
  ASSERT_TRUE(server.value()->create_next_instance());
  auto client = server.value()->wait_for_client();
  ASSERT_TRUE(client);
  EXPECT_EQ(static_cast<FakeConnection&>(*client.value()).id, 2);
  EXPECT_EQ(j.calls,
            (Calls{"create first", "wait 1", "close 1", "create", "wait 2", "hand over 2"}));
}

TEST(PipeInstances, FailedNextInstanceIsRetriedWithoutClaimingTheName) {
  Journal j;
  auto server = open_instance_server(std::make_unique<FakeCalls>(j));
  ASSERT_TRUE(server);
  ASSERT_TRUE(server.value()->wait_for_client());
  j.create_ok = false;
  EXPECT_FALSE(server.value()->create_next_instance());
  j.create_ok = true;
  ASSERT_TRUE(server.value()->create_next_instance());
  EXPECT_EQ(j.calls, (Calls{"create first", "wait 1", "hand over 1", "create", "create"}));
}

}  // namespace
}  // namespace marrowind
