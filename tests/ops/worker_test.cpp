/*
 * These tests check Worker, which runs submitted jobs of a given JobKind on a thread of its own
 * and returns from Submit whether the job was accepted. While an operation or a detection runs,
 * every second request is refused. A running listener refuses another listener but accepts an
 * operation or a detection, which then waits its turn. A queued operation also blocks the next
 * one. Gate holds a job on the worker thread until the test opens it, so each refusal can be
 * observed while the first job is still busy.
 */
#include "ops/worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <vector>

namespace kvl {
namespace {

using namespace std::chrono_literals;

// A job that runs until the test opens its gate.
struct Gate {
  std::promise<void> entered;
  std::promise<void> open;
  // This must be declared after open, because it is built from open's future during member
  // initialisation.
  std::shared_future<void> opened{open.get_future().share()};
  std::function<void()> Job() {
    // The lambda captures this, so the Gate must outlive the job. Each case waits for idle before
    // its Gate is destroyed.
    return [this] {
      entered.set_value();
      opened.wait();
    };
  }
};

constexpr auto kDeadline = 10s;

TEST(WorkerTest, RefusesASecondRequestWhileAnOperationRunsOrWaits) {
  struct Case {
    JobKind running;
    JobKind second;
    bool accepted;
  };
  const Case cases[] = {
      {JobKind::kOperation, JobKind::kOperation, false},
      {JobKind::kOperation, JobKind::kDetection, false},
      {JobKind::kOperation, JobKind::kListener, false},
      {JobKind::kDetection, JobKind::kOperation, false},
      {JobKind::kListener, JobKind::kListener, false},
      // An operation waits for a listener run to end instead of cutting it off.
      {JobKind::kListener, JobKind::kOperation, true},
      {JobKind::kListener, JobKind::kDetection, true},
  };
  for (const Case& c : cases) {
    Worker worker;
    Gate gate;
    ASSERT_TRUE(worker.Submit(c.running, gate.Job()));
    auto entered = gate.entered.get_future();
    ASSERT_EQ(entered.wait_for(kDeadline), std::future_status::ready);
    // This is atomic because the second job writes it on the worker thread while the test thread
    // reads it.
    std::atomic<bool> secondRan{false};
    EXPECT_EQ(worker.Submit(c.second, [&] { secondRan = true; }), c.accepted)
        << static_cast<int>(c.running) << " then " << static_cast<int>(c.second);
    // Even an accepted job must not run before the first one finishes.
    EXPECT_FALSE(secondRan);
    gate.open.set_value();
    worker.WaitIdle();
    EXPECT_EQ(secondRan, c.accepted);
    // Once the worker is idle, the same kind is accepted again.
    EXPECT_TRUE(worker.Submit(c.second, [] {})) << "accepted again once idle";
    worker.WaitIdle();
  }
}

TEST(WorkerTest, AQueuedOperationAlsoBlocksTheNextOne) {
  Worker worker;
  Gate gate;
  ASSERT_TRUE(worker.Submit(JobKind::kListener, gate.Job()));
  ASSERT_EQ(gate.entered.get_future().wait_for(kDeadline), std::future_status::ready);
  // The operation waits behind the listener, and while it is queued a second operation is refused.
  EXPECT_TRUE(worker.Submit(JobKind::kOperation, [] {}));
  EXPECT_FALSE(worker.Submit(JobKind::kOperation, [] {}));
  gate.open.set_value();
  worker.WaitIdle();
  EXPECT_TRUE(worker.Idle());
}

TEST(WorkerTest, RunsJobsInOrderOnOneThreadAndShutsDownCleanly) {
  std::vector<int> order;
  std::thread::id first;
  bool sameThread = true;
  {
    Worker worker;
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(worker.Submit(JobKind::kOperation, [&, i] {
        if (i == 0) first = std::this_thread::get_id();
        sameThread = sameThread && std::this_thread::get_id() == first;
        order.push_back(i);
      }));
      // Waiting after each submit is needed here, because an operation submitted while another is
      // pending would be refused.
      worker.WaitIdle();
    }
    EXPECT_NE(first, std::this_thread::get_id());
  }
  // This is checked after the worker has gone out of scope, so the jobs' results are read only
  // after the worker is destroyed.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(sameThread);
}

}  // namespace
}  // namespace kvl
