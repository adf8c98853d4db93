// Routines: C++20 coroutines that wait on game time, real time, frames, predicates or fixed steps.
//
//   Routine blink() { while (true) { toggle(); co_await seconds(0.5f); } }
//   start_routine(blink());
//
// A routine runs synchronously to its first wait. No wait completes in the frame it began, except
// `fixed_step()`, which resumes at the end of the current (or next) physics step.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/engine/detail/pool.hpp"

namespace stv {

enum class WaitKind { None, NextFrame, Seconds, RealtimeSeconds, Until, FixedStep, Routine, Finished };

struct WaitSpec {
  WaitKind kind = WaitKind::None;
  double amount = 0;                                 // seconds for the timed waits
  const std::function<bool()>* predicate = nullptr;  // for Until: lives in the waiting frame's awaiter
};

class Routine;

namespace detail {
struct RoutinePromise {
  WaitSpec wait;
  Routine* pending_child = nullptr;  // a nested routine to start when this one suspends
  std::exception_ptr error;          // what escaped the body; the scheduler reports it

  static void* operator new(std::size_t size) { return pool::allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { pool::release(p, size); }

  Routine get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  // Marks the wait Finished, so the scheduler knows without looking at the frame.
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const noexcept {
      h.promise().wait.kind = WaitKind::Finished;
    }
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { error = std::current_exception(); }
};
}  // namespace detail

// The coroutine type of every routine. Move-only; owning until handed to start_routine.
class Routine {
 public:
  using promise_type = detail::RoutinePromise;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it as a child; the parent resumes when the child ends.
  bool await_ready() const noexcept { return !handle_; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> parent) {
    parent.promise().wait.kind = WaitKind::Routine;
    parent.promise().pending_child = this;
  }
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

inline Routine detail::RoutinePromise::get_return_object() {
  return Routine(Routine::Handle::from_promise(*this));
}

// The plain waits carry a kind and an amount; only `until` carries a predicate.
struct WaitAwaiter {
  WaitKind kind;
  double amount;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    h.promise().wait.kind = kind;
    h.promise().wait.amount = amount;
  }
  void await_resume() const noexcept {}
};

struct UntilAwaiter {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(Routine::Handle h) {
    h.promise().wait.kind = WaitKind::Until;
    h.promise().wait.predicate = &predicate;
  }
  void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait.kind = WaitKind::NextFrame; }
  void await_resume() const noexcept {}
};

inline NextFrameAwaiter next_frame() {
  return {};
}
inline WaitAwaiter seconds(double t) {
  return {WaitKind::Seconds, t};
}
inline WaitAwaiter realtime_seconds(double t) {
  return {WaitKind::RealtimeSeconds, t};
}
inline UntilAwaiter until(std::function<bool()> pred) {
  return {std::move(pred)};
}
inline WaitAwaiter fixed_step() {
  return {WaitKind::FixedStep, 0};
}

// Names a started routine so it can be stopped; 0 is none.
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

}  // namespace stv
