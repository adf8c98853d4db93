/*
 * Keeps timed operations in a pool of reusable records, ordered by a heap and listed by target
 * slot. Scheduling takes a pool index, adds it to the target's list and pushes a heap entry.
 * Cancelling only unlists the record and marks it dead, leaving the heap alone. The walk in
 * run_due pops what is due, recycles dead records and fires the live ones.
 */
#include "platform/engine/invocation_queue.hpp"

#include <algorithm>

namespace stv {

namespace {
bool later(const auto& a, const auto& b) {
  // The standard heap calls keep the greatest element in front, so comparing by "later" puts the
  // earliest due there, then the lowest seq.
  return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}
auto later_fn = [](const auto& a, const auto& b) { return later(a, b); };
}  // namespace

void InvocationQueue::push(uint32_t index) {
  Invocation& inv = pool_[index];
  inv.seq = next_seq_++;
  heap_.push_back({inv.due, inv.seq, index});
  std::push_heap(heap_.begin(), heap_.end(), later_fn);
}

void InvocationQueue::schedule(SlotId target, const OpInfo& op, double due, double period) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(pool_.size());
    pool_.emplace_back();
  }
  Invocation& inv = pool_[index];
  inv.target = target;
  inv.op = &op;
  inv.due = due;
  inv.period = period;
  inv.live = true;
  auto& owned = by_slot_[target.slot];
  inv.owner_pos = static_cast<uint32_t>(owned.size());
  owned.push_back(index);
  push(index);
}

// Takes a live invocation off its target's list; its heap entry is skipped and freed when reached.
void InvocationQueue::unlist(uint32_t index) {
  Invocation& inv = pool_[index];
  auto it = by_slot_.find(inv.target.slot);
  if (it != by_slot_.end()) {
    auto& owned = it->second;
    // Fails when drop_target has already erased the list, even if the slot has since gained a new
    // one.
    if (inv.owner_pos < owned.size() && owned[inv.owner_pos] == index) {
      uint32_t last = owned.back();
      // Filling the gap with the last entry avoids shifting: taking 4 out of {4, 7, 9} leaves {9,
      // 7}, and 9's owner_pos becomes 0.
      owned[inv.owner_pos] = last;
      pool_[last].owner_pos = inv.owner_pos;
      owned.pop_back();
      if (owned.empty()) by_slot_.erase(it);
    }
  }
  inv.live = false;
}

const std::vector<uint32_t>* InvocationQueue::owned_by(SlotId target) const {
  auto it = by_slot_.find(target.slot);
  if (it == by_slot_.end() || it->second.empty()) return nullptr;
  // A slot's list belongs to whichever target holds the slot now.
  return pool_[it->second.front()].target == target ? &it->second : nullptr;
}

template <class Match>
void InvocationQueue::cancel_where(SlotId target, Match match) {
  const std::vector<uint32_t>* owned = owned_by(target);
  if (!owned) return;
  const std::vector<uint32_t> copy = *owned;  // unlisting edits the list
  for (size_t i = copy.size(); i-- > 0;)
    if (match(*pool_[copy[i]].op)) unlist(copy[i]);
}

template <class Match>
bool InvocationQueue::has_where(SlotId target, Match match) const {
  const std::vector<uint32_t>* owned = owned_by(target);
  if (!owned) return false;
  return std::any_of(owned->begin(), owned->end(), [&](uint32_t i) { return match(*pool_[i].op); });
}

void InvocationQueue::cancel(SlotId target, const OpInfo* op) {
  cancel_where(target, [op](const OpInfo& o) { return !op || &o == op; });
}
void InvocationQueue::cancel(SlotId target, std::string_view op_name) {
  cancel_where(target, [op_name](const OpInfo& o) { return o.name == op_name; });
}
bool InvocationQueue::has(SlotId target, const OpInfo* op) const {
  return has_where(target, [op](const OpInfo& o) { return !op || &o == op; });
}
bool InvocationQueue::has(SlotId target, std::string_view op_name) const {
  return has_where(target, [op_name](const OpInfo& o) { return o.name == op_name; });
}

// Matches by slot alone, ignoring the generation, so it must run before another target takes the
// slot.
void InvocationQueue::drop_target(SlotId target) {
  auto it = by_slot_.find(target.slot);
  if (it == by_slot_.end()) return;
  for (uint32_t index : it->second) pool_[index].live = false;
  by_slot_.erase(it);
}

void InvocationQueue::run_due(double now, const Fire& fire) {
  // Entries pushed during the walk get a seq of at least `limit`, so an operation that schedules
  // itself with no delay cannot keep the loop going.
  const uint64_t limit = next_seq_;
  while (!heap_.empty() && heap_.front().due <= now && heap_.front().seq < limit) {
    std::pop_heap(heap_.begin(), heap_.end(), later_fn);
    const HeapEntry top = heap_.back();
    heap_.pop_back();
    Invocation& inv = pool_[top.index];
    if (inv.seq != top.seq) continue;  // an older entry of an index scheduled again
    if (!inv.live) {
      // The index becomes reusable only here, once its heap entry is gone.
      free_.push_back(top.index);
      continue;
    }
    const SlotId target = inv.target;
    const OpInfo& op = *inv.op;
    const bool repeating = inv.period > 0;
    if (repeating) {
      // Counts from the previous due time, not from `now`, so late walks cause no drift: due 1.0
      // with period 0.5, run at 1.2, is next due at 1.5.
      inv.due += inv.period;
      push(top.index);
    } else {
      unlist(top.index);
      free_.push_back(top.index);
    }
    // `inv` may move from here on: the call can schedule more.
    if (!fire(target, op) && repeating) unlist(top.index);
  }
}

}  // namespace stv
