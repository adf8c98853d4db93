#include "platform/sim/callback_queue.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"

namespace stv {

CallbackQueue::CallbackQueue(Engine& engine)
    : engine_(engine), system_(engine.add_system(Phase::FrameStart, [this] { pump(); })) {}

void CallbackQueue::post(double delay, std::function<void()> fn) {
  entries_.push_back({engine_.time().unscaled_time + std::max(0.0, delay), std::move(fn)});
}

void CallbackQueue::pump() {
  const double now = engine_.time().unscaled_time + 1e-9;
  // Collect first: a callback may post more, and those wait for the next frame.
  std::vector<Entry> due;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  // Entries are kept in posting order, so a stable sort by due time keeps that order among equals.
  std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) { return a.due < b.due; });
  for (Entry& e : due) e.fn();
}

}  // namespace stv
