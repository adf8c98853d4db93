// SDK completions delivered on the main thread at frame boundaries, after a delay of real time.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/registration.hpp"

namespace stv {

class Engine;

class CallbackQueue {
 public:
  // Pumps at the start of every frame of `engine`.
  explicit CallbackQueue(Engine& engine);
  CallbackQueue(const CallbackQueue&) = delete;
  CallbackQueue& operator=(const CallbackQueue&) = delete;

  // Runs `fn` at the first frame start at least `delay` real seconds from now (never during the
  // call, and never in the pump that posted it), in due order, then posting order.
  void post(double delay, std::function<void()> fn);
  size_t pending() const { return entries_.size(); }

 private:
  struct Entry {
    double due;
    std::function<void()> fn;
  };
  void pump();

  Engine& engine_;
  Registration system_;
  std::vector<Entry> entries_;
};

}  // namespace stv
