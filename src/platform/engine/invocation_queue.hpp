// Timed invocations of component operations: a heap by due time, then scheduling order, with each
// target's pending invocations listed beside it so cancelling and asking stay cheap.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/handle.hpp"
#include "platform/engine/registry.hpp"

namespace stv {

class InvocationQueue {
 public:
  // Runs `op` on `target` at `due`, then every `period` after it when period > 0.
  void schedule(SlotId target, const OpInfo& op, double due, double period);
  // Drops the target's invocations of `op`, or every one of them when `op` is null.
  void cancel(SlotId target, const OpInfo* op);
  void cancel(SlotId target, std::string_view op_name);
  // Whether the target has an invocation of `op` pending, or any when `op` is null.
  bool has(SlotId target, const OpInfo* op) const;
  bool has(SlotId target, std::string_view op_name) const;
  // Forgets every invocation of a target that is being destroyed.
  void drop_target(SlotId target);

  // Calls `fire` for each invocation due at `now`, in due then scheduling order. A repeating one is
  // scheduled again before its call; those scheduled during the walk wait for the next walk. `fire`
  // returns false when the target no longer lives, which drops the invocation.
  using Fire = std::function<bool(SlotId target, const OpInfo& op)>;
  void run_due(double now, const Fire& fire);

  // Pending entries, counting cancelled ones whose heap entry has not been reached yet.
  size_t size() const { return heap_.size(); }

 private:
  struct Invocation {
    SlotId target;
    const OpInfo* op = nullptr;
    double due = 0;
    double period = -1;
    uint64_t seq = 0;
    uint32_t owner_pos = 0;
    bool live = false;
  };
  struct HeapEntry {
    double due;
    uint64_t seq;
    uint32_t index;
  };

  template <class Match>
  void cancel_where(SlotId target, Match match);
  template <class Match>
  bool has_where(SlotId target, Match match) const;
  const std::vector<uint32_t>* owned_by(SlotId target) const;
  void unlist(uint32_t index);
  void push(uint32_t index);

  std::vector<Invocation> pool_;
  std::vector<uint32_t> free_;
  // Pending invocations of each target, by slot; kept out of Component to keep it small.
  std::unordered_map<uint32_t, std::vector<uint32_t>> by_slot_;
  std::vector<HeapEntry> heap_;
  uint64_t next_seq_ = 1;
};

}  // namespace stv
