// Runs routines: starts each to its first wait, resumes those whose wait is over, ends nested routines
// with their parent. An exception escaping a routine ends it (with its parents and their children), is
// passed to the report callback and then rethrown to the caller of the walk.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "platform/engine/handle.hpp"
#include "platform/engine/routine.hpp"
#include "platform/engine/time.hpp"

namespace stv {

class RoutineScheduler {
 public:
  using Report = std::function<void(SlotId owner, RoutineId id, const std::exception_ptr& error)>;

  // Waits are measured on `time`, which the owner advances.
  RoutineScheduler(const Time& time, Report report);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Takes the routine and runs it to its first wait.
  RoutineId start(SlotId owner, Routine routine);
  // A stopped nested routine does not resume its parent.
  void stop(RoutineId id);
  void stop_owned_by(SlotId owner);

  // Resumes, in start order, the routines whose frame or timed wait is over.
  void run_frame();
  // Resumes the routines waiting for the physics step that just ran.
  void run_fixed_step();

  // Routines not yet ended, counting ended ones until the walk that removes them.
  size_t size() const { return entries_.size(); }

 private:
  enum class State : uint8_t { Waiting, Running, Stopping, Done };
  // What the per-frame walk reads, kept small; the rest lives in Info at the same index.
  struct Entry {
    Routine::Handle handle;
    long stamp = 0;  // frame (or fixed step, for FixedStep) in which the wait began
    double due = 0;  // for the timed waits
    WaitKind wait = WaitKind::None;
    State state = State::Waiting;
    bool has_children = false;
  };
  struct Info {
    uint64_t id = 0;
    SlotId owner;
    uint64_t parent = 0;
  };

  size_t index_of(uint64_t id) const;
  uint64_t push(Routine::Handle h, SlotId owner, uint64_t parent);
  void resume_at(size_t index);
  void after_resume(size_t index);
  void finish(size_t index);
  [[noreturn]] void fail(size_t index, std::exception_ptr error);
  [[gnu::noinline]] bool until_holds(size_t index);
  void compact();

  const Time& time_;
  Report report_;
  std::vector<Entry> entries_;
  std::vector<Info> info_;
  std::vector<uint32_t> count_by_slot_;  // unfinished routines of each owner slot
  uint64_t next_id_ = 1;
  bool dirty_ = false;
};

}  // namespace stv
