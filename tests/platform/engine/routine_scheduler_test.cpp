/*
 * Drives the routine scheduler directly, without an engine: the fixture owns the clock, and
 * frame() advances it before letting the scheduler walk its routines. Routines append to steps,
 * which shows when they ran and in what order, while the failure callback collects what it was
 * told about exceptions. The tests cover waiting, nesting, stopping by id or owner, and errors
 * thrown from a routine body or a wait predicate.
 */
#include "platform/engine/routine_scheduler.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using stv::Routine;
using stv::RoutineId;
using stv::SlotId;

struct Failure {
  SlotId owner;
  uint64_t id;
  std::string what;
};

class Scheduler : public ::testing::Test {
 protected:
  stv::Time time;
  std::vector<Failure> failures;
  // Built after time and failures, which it refers to. The callback rethrows the pointer because
  // that is how the message inside an exception_ptr is reached.
  stv::RoutineScheduler s{time, [this](SlotId owner, RoutineId id, const std::exception_ptr& e) {
                            try {
                              std::rethrow_exception(e);
                            } catch (const std::exception& x) {
                              failures.push_back({owner, id.value, x.what()});
                            }
                          }};
  std::vector<std::string> steps;
  const SlotId owner{3, 7}, other{4, 8};

  // One frame of `dt` seconds on both clocks, then the routine walk.
  void frame(double dt = 0.1) {
    // The clocks move first, so a wait that ends within this frame is seen as over by the walk.
    ++time.frame_count;
    time.time += dt;
    time.unscaled_time += dt;
    s.run_frame();
  }

  // name is taken by value: the coroutine keeps its own copy across the suspension, where a
  // reference to the caller's temporary would dangle.
  Routine waits(double t, std::string name) {
    steps.push_back(name + " begin");
    co_await stv::seconds(t);
    steps.push_back(name + " end");
  }
  // With frames = 0 it throws before any suspension, that is, while it is still being started.
  Routine throws_after(int frames, std::string name) {
    for (int i = 0; i < frames; ++i) co_await stv::next_frame();
    steps.push_back(name + " throws");
    throw std::runtime_error(name + " broke");
  }
  // The child is created before the parent runs, yet its body begins at the co_await, as the order
  // "parent begin", "child begin" shows.
  Routine parent_of(Routine child) {
    steps.push_back("parent begin");
    co_await child;
    steps.push_back("parent end");
  }
};

TEST_F(Scheduler, RunsToTheFirstWaitThenResumesWhenItIsOver) {
  RoutineId id = s.start(owner, waits(0.25, "w"));
  EXPECT_TRUE(id);
  EXPECT_EQ(steps, (std::vector<std::string>{"w begin"}));
  // Two frames bring the clock to 0.2, short of 0.25; the third reaches 0.3 and ends the wait.
  frame();
  frame();
  EXPECT_EQ(steps.size(), 1u);
  frame();
  EXPECT_EQ(steps.back(), "w end");
  EXPECT_EQ(s.size(), 0u);
  EXPECT_FALSE(s.start(owner, Routine{}));  // an empty routine is never started
}

TEST_F(Scheduler, NestedRoutineResumesItsParentUnlessStopped) {
  s.start(owner, parent_of(waits(0.1, "child")));
  frame();
  EXPECT_EQ(steps, (std::vector<std::string>{"parent begin", "child begin", "child end", "parent end"}));

  steps.clear();
  RoutineId parent = s.start(owner, parent_of(waits(0.1, "child")));
  s.start(other, waits(5, "x"));
  s.stop(RoutineId{parent.value + 1});  // the child, started during the parent's first run
  frame();
  EXPECT_EQ(steps, (std::vector<std::string>{"parent begin", "child begin", "x begin"}));
  // Stopping the child does not resume or remove its parent, which stays suspended beside x until
  // its owner is stopped.
  EXPECT_EQ(s.size(), 2u);
  s.stop_owned_by(owner);
  frame();
  EXPECT_EQ(s.size(), 1u);  // only `other` keeps one
}

TEST_F(Scheduler, AnExceptionEndsTheRoutineWithItsParentsAndIsReportedThenRethrown) {
  s.start(owner, parent_of(throws_after(1, "child")));
  s.start(other, waits(0.15, "bystander"));
  EXPECT_THROW(frame(), std::runtime_error);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].owner, owner);
  EXPECT_EQ(failures[0].id, 2u);  // the child; the parent was 1
  EXPECT_EQ(failures[0].what, "child broke");
  // The clock is now at 0.2, past the bystander's 0.15.
  frame();  // the walk goes on with the others, and nothing resumes the parent
  EXPECT_EQ(steps,
            (std::vector<std::string>{"parent begin", "bystander begin", "child throws", "bystander end"}));
  EXPECT_EQ(s.size(), 0u);

  // Thrown before the first wait: out of start itself.
  EXPECT_THROW(s.start(other, throws_after(0, "early")), std::runtime_error);
  EXPECT_EQ(failures.back().what, "early broke");
  frame();
  EXPECT_EQ(s.size(), 0u);
}

TEST_F(Scheduler, APredicateThatThrowsFailsItsRoutine) {
  // armed is passed by reference so the test can flip it while the routine is suspended; it has to
  // outlive the wait.
  auto waiting = [](bool& armed) -> Routine {
    co_await stv::until([&armed] {
      if (armed) throw std::logic_error("predicate broke");
      return false;
    });
  };
  bool armed = false;
  s.start(owner, waiting(armed));
  frame();
  EXPECT_EQ(s.size(), 1u);
  armed = true;
  EXPECT_THROW(frame(), std::logic_error);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].what, "predicate broke");
  frame();
  EXPECT_EQ(s.size(), 0u);
}

}  // namespace
