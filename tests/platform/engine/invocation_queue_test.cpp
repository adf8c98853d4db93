/*
 * Checks that a queue of delayed calls fires each one at the right time, in the right order and
 * only for targets that still live. Tests schedule operations against slot handles, then walk the
 * queue by hand with run_due and an explicit time, so no clock or engine is involved. The
 * callback's return value feeds back into the queue: false means the target is gone. The fixture's
 * run helper turns each delivered call into a short text line, and the expectations compare those
 * lines in order.
 */
#include "platform/engine/invocation_queue.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using stv::InvocationQueue;
using stv::OpInfo;
using stv::SlotId;

class Queue : public ::testing::Test {
 protected:
  const OpInfo tick{"Tick", stv::ValueKind::None, nullptr, {}};
  const OpInfo tock{"Tock", stv::ValueKind::None, nullptr, {}};
  const SlotId a{1, 10}, b{2, 20};
  InvocationQueue q;
  std::vector<std::string> fired;

  // Runs what is due at `now`; `dead` names a target that no longer lives.
  void run(double now, SlotId dead = {}) {
    q.run_due(now, [&](SlotId t, const OpInfo& op) {
      if (t == dead) return false;
      fired.push_back(std::string(t == a ? "a." : "b.") + op.name);
      return true;
    });
  }
};

TEST_F(Queue, RunsInDueThenSchedulingOrderAndRepeatsOnItsPeriod) {
  q.schedule(a, tick, 0.2, -1);
  q.schedule(b, tick, 0.1, -1);
  // First due at 0.1, then 0.35, then 0.6.
  q.schedule(a, tock, 0.1, 0.25);
  run(0.05);
  EXPECT_TRUE(fired.empty());
  run(0.2);
  // Both calls due at 0.1 come first, in the order they were scheduled. The call scheduled before
  // them is due at 0.2, so it comes last.
  EXPECT_EQ(fired, (std::vector<std::string>{"b.Tick", "a.Tock", "a.Tick"}));
  fired.clear();
  run(0.6);  // due at 0.35 and 0.6, but a repeat rescheduled in a walk waits for the next one
  EXPECT_EQ(fired, (std::vector<std::string>{"a.Tock"}));
  run(0.6);
  EXPECT_EQ(fired, (std::vector<std::string>{"a.Tock", "a.Tock"}));
  EXPECT_TRUE(q.has(a, &tock));
  EXPECT_FALSE(q.has(a, &tick));
}

TEST_F(Queue, ScheduledDuringAWalkWaitsForTheNextWalk) {
  q.schedule(a, tick, 0.0, -1);
  int calls = 0;
  q.run_due(1.0, [&](SlotId, const OpInfo&) {
    if (++calls < 5) q.schedule(a, tick, 0.0, -1);  // due at once, yet not in this walk
    return true;
  });
  EXPECT_EQ(calls, 1);
  q.run_due(1.0, [&](SlotId, const OpInfo&) { return ++calls, true; });
  EXPECT_EQ(calls, 2);
}

TEST_F(Queue, CancelAndHasByOperationNameOrAll) {
  struct Case {
    const char* what;
    void (*cancel)(InvocationQueue&, SlotId, const OpInfo&);
    bool tick_left, tock_left;
  };
  const Case cases[] = {
      {"by operation", [](InvocationQueue& q, SlotId t, const OpInfo& op) { q.cancel(t, &op); }, false, true},
      {"by name", [](InvocationQueue& q, SlotId t, const OpInfo&) { q.cancel(t, "Tick"); }, false, true},
      {"all", [](InvocationQueue& q, SlotId t, const OpInfo&) { q.cancel(t, nullptr); }, false, false},
      {"other name", [](InvocationQueue& q, SlotId t, const OpInfo&) { q.cancel(t, "Tack"); }, true, true},
  };
  for (const Case& c : cases) {
    InvocationQueue queue;
    queue.schedule(a, tick, 1.0, -1);
    queue.schedule(a, tick, 2.0, 1.0);
    queue.schedule(a, tock, 1.0, -1);
    // The same operation on another target must survive every kind of cancel below.
    queue.schedule(b, tick, 1.0, -1);
    c.cancel(queue, a, tick);
    EXPECT_EQ(queue.has(a, "Tick"), c.tick_left) << c.what;
    EXPECT_EQ(queue.has(a, &tock), c.tock_left) << c.what;
    EXPECT_EQ(queue.has(a, nullptr), c.tick_left || c.tock_left) << c.what;
    EXPECT_TRUE(queue.has(b, &tick)) << c.what;
    int runs = 0;
    // The comma expression counts only a's calls, yet returns true for both targets so that none
    // is treated as dead. At time 10 the repeating tick is long overdue but still fires once per
    // walk, so two surviving ticks give 2 and the tock adds 1.
    queue.run_due(10.0, [&](SlotId t, const OpInfo&) { return runs += t == a, true; });
    EXPECT_EQ(runs, (c.tick_left ? 2 : 0) + (c.tock_left ? 1 : 0)) << c.what;
  }
}

TEST_F(Queue, DeadTargetsLoseTheirInvocations) {
  q.schedule(a, tick, 0.1, 0.1);
  q.schedule(b, tick, 0.1, -1);
  run(0.1, a);  // a's target is gone when it comes due: the repeating one stops
  EXPECT_EQ(fired, (std::vector<std::string>{"b.Tick"}));
  EXPECT_FALSE(q.has(a, nullptr));
  run(1.0);
  EXPECT_EQ(fired.size(), 1u);

  q.schedule(b, tock, 0.5, -1);
  q.drop_target(b);
  EXPECT_FALSE(q.has(b, nullptr));
  // A new target on the same slot starts with nothing pending and is not handed the old calls.
  const SlotId reused{b.slot, b.generation + 1};
  EXPECT_FALSE(q.has(reused, nullptr));
  q.schedule(reused, tick, 2.0, -1);
  q.run_due(5.0, [&](SlotId t, const OpInfo& op) {
    EXPECT_EQ(t, reused);
    EXPECT_EQ(&op, &tick);
    return true;
  });
  // The call was a one-shot, so nothing remains once it has fired.
  EXPECT_EQ(q.size(), 0u);
}

}  // namespace
