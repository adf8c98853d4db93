/*
 * Keeps started coroutines in two parallel vectors and steps each one when its wait is over. A
 * resume leaves the next wait in the promise, and that wait decides which later walk may resume
 * the routine again. Ids only grow and entries keep their order, so ids can be searched by halves
 * and children sit after their parents. An ended routine loses its frame at once, but its entry
 * stays as Done until a walk finishes, so indices held further up the call stack stay good.
 */
#include "platform/engine/routine_scheduler.hpp"

#include <algorithm>

namespace stv {

RoutineScheduler::RoutineScheduler(const Time& time, Report report)
    : time_(time), report_(std::move(report)) {}

RoutineScheduler::~RoutineScheduler() {
  // Entries that already ended have a null handle, so no frame is destroyed twice.
  for (Entry& e : entries_)
    if (e.handle) e.handle.destroy();  // never running here
}

// Needs info_ sorted by id, which push and compact preserve. SIZE_MAX means the routine is gone.
size_t RoutineScheduler::index_of(uint64_t id) const {
  auto it =
      std::lower_bound(info_.begin(), info_.end(), id, [](const Info& e, uint64_t v) { return e.id < v; });
  return it != info_.end() && it->id == id ? static_cast<size_t>(it - info_.begin()) : SIZE_MAX;
}

// Both vectors must grow together, since one index serves both. The slot count raised here is
// lowered once in finish.
uint64_t RoutineScheduler::push(Routine::Handle h, SlotId owner, uint64_t parent) {
  const uint64_t id = next_id_++;
  entries_.push_back({.handle = h});
  info_.push_back({.id = id, .owner = owner, .parent = parent});
  if (owner.slot >= count_by_slot_.size()) count_by_slot_.resize(owner.slot + 1, 0);
  ++count_by_slot_[owner.slot];
  return id;
}

RoutineId RoutineScheduler::start(SlotId owner, Routine routine) {
  Routine::Handle h = routine.release();
  // An empty routine gets id 0 and no entry.
  if (!h) return {};
  const uint64_t id = push(h, owner, 0);
  resume_at(entries_.size() - 1);
  return {id};
}

// Indices stay valid across a resume: entries are only appended while routines run, and compaction
// happens only at the end of a walk.
void RoutineScheduler::resume_at(size_t i) {
  Routine::Handle h = entries_[i].handle;
  entries_[i].state = State::Running;
  h.resume();
  after_resume(i);
}

void RoutineScheduler::after_resume(size_t i) {
  Entry& e = entries_[i];
  Routine::Handle h = e.handle;
  // The error is passed by value, so it outlives the frame that fail destroys. fail throws, so
  // nothing below runs after it.
  if (h.promise().error) {
    e.state = State::Waiting;
    fail(i, h.promise().error);
  }
  // A state other than Running means the routine was stopped during its own resume. It goes back
  // to Waiting first because finish only defers when it sees Running.
  if (e.state != State::Running || h.promise().wait.kind == WaitKind::Finished) {
    e.state = State::Waiting;
    finish(i);
    return;
  }
  e.state = State::Waiting;
  auto& wait = h.promise().wait;
  e.wait = wait.kind;
  e.stamp = time_.frame_count;
  switch (wait.kind) {
    case WaitKind::Seconds:
      // At time 2.0, a wait of 0.5 is due at 2.5 and ends in the first later frame whose time has
      // reached that.
      e.due = time_.time + wait.amount;
      break;
    case WaitKind::RealtimeSeconds:
      e.due = time_.unscaled_time + wait.amount;
      break;
    case WaitKind::FixedStep:
      // Fixed waits are stamped with the step count instead of the frame, to match the test in
      // run_fixed_step.
      e.stamp = time_.fixed_step_count;
      break;
    case WaitKind::Until:
      // An empty predicate cannot be called, so the wait becomes a single frame.
      if (!*wait.predicate) e.wait = WaitKind::NextFrame;
      break;
    default:
      break;
  }
  // The parent is already Waiting on Routine here, so a child that ends without waiting can resume
  // it straight away.
  if (Routine* pending = h.promise().pending_child) {
    h.promise().pending_child = nullptr;
    // Ownership moves to the child's own entry; otherwise destroying the parent's frame would
    // destroy the child too.
    Routine::Handle child = pending->release();
    e.has_children = true;
    push(child, info_[i].owner, info_[i].id);
    resume_at(entries_.size() - 1);
  }
}

// Ends a routine once, however often it is called. Marking it Done before touching the children
// keeps an ending child from resuming it.
void RoutineScheduler::finish(size_t i) {
  Entry& e = entries_[i];
  if (e.state == State::Done || e.state == State::Stopping) return;
  if (e.state == State::Running) {
    e.state = State::Stopping;  // destroyed when its resume returns
    return;
  }
  e.state = State::Done;
  dirty_ = true;
  --count_by_slot_[info_[i].owner.slot];
  if (e.handle) e.handle.destroy();
  e.handle = {};
  const uint64_t parent = info_[i].parent;
  const uint64_t id = info_[i].id;
  // Children of a finished routine stop with it; a parent waiting on this one resumes.
  if (e.has_children)
    for (size_t k = i + 1; k < entries_.size(); ++k)
      if (info_[k].parent == id) finish(k);
  if (parent) {
    // The parent is looked up by id because its index may have changed in a compaction since the
    // child began.
    size_t p = index_of(parent);
    if (p != SIZE_MAX && entries_[p].state == State::Waiting && entries_[p].wait == WaitKind::Routine)
      resume_at(p);
  }
}

// The failed routine ends with every routine waiting on it, since none of them can go on as written.
void RoutineScheduler::fail(size_t i, std::exception_ptr error) {
  const SlotId owner = info_[i].owner;
  const RoutineId id{info_[i].id};
  size_t root = i;
  // If A waits on B and B on C, a throw in C climbs to A; finishing A then ends B and C as its
  // descendants.
  for (size_t p; info_[root].parent && (p = index_of(info_[root].parent)) != SIZE_MAX;) root = p;
  info_[root].parent = 0;
  if (entries_[i].state == State::Running) entries_[i].state = State::Waiting;
  finish(root);
  if (report_) report_(owner, id, error);
  std::rethrow_exception(error);
}

void RoutineScheduler::stop(RoutineId id) {
  size_t i = index_of(id.value);
  if (i == SIZE_MAX) return;
  info_[i].parent = 0;  // a stopped child does not resume its parent
  finish(i);
}

void RoutineScheduler::stop_owned_by(SlotId owner) {
  // The count skips the scan for slots without live routines. It is kept per slot number, while
  // the loop compares the whole id.
  if (owner.slot >= count_by_slot_.size() || count_by_slot_[owner.slot] == 0) return;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (info_[i].owner == owner && entries_[i].state != State::Done) {
      info_[i].parent = 0;
      finish(i);
    }
  }
}

// Moves live entries down in order, which keeps the ids sorted. Both vectors must be moved alike.
void RoutineScheduler::compact() {
  if (!dirty_) return;
  dirty_ = false;
  size_t out = 0;
  for (size_t k = 0; k < entries_.size(); ++k) {
    if (entries_[k].state == State::Done) continue;
    entries_[out] = entries_[k];
    info_[out++] = info_[k];
  }
  entries_.resize(out);
  info_.resize(out);
}

// Kept out of the walk, so the common waits pay nothing for the handler.
bool RoutineScheduler::until_holds(size_t i) {
  try {
    return (*entries_[i].handle.promise().wait.predicate)();
  } catch (...) {
    fail(i, std::current_exception());
  }
}

void RoutineScheduler::run_frame() {
  // Routines started during the walk lie past n and are not visited until the next one.
  const size_t n = entries_.size();
  const long frame = time_.frame_count;
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    // A wait begun in frame 10 has stamp 10, so it is skipped in frame 10 and first tested in
    // frame 11.
    if (e.state != State::Waiting || e.stamp >= frame) continue;
    bool ready;
    switch (e.wait) {
      case WaitKind::None:
      case WaitKind::NextFrame:
        ready = true;
        break;
      case WaitKind::Seconds:
        ready = time_.time >= e.due;
        break;
      case WaitKind::RealtimeSeconds:
        ready = time_.unscaled_time >= e.due;
        break;
      case WaitKind::Until:
        ready = until_holds(i);
        break;
      default:
        // Fixed-step waits belong to run_fixed_step, and a parent waiting on a child is resumed by
        // finish.
        ready = false;
        break;
    }
    if (!ready) continue;
    // The handle is copied because a routine started during the resume can reallocate entries_ and
    // leave e dangling.
    Routine::Handle h = e.handle;
    e.state = State::Running;
    h.resume();
    // The common case inline: the routine waits one more frame.
    Entry& r = entries_[i];
    auto& promise = h.promise();
    // NextFrame implies neither finished (Finished) nor waiting on a child (Routine), nor failed.
    if (r.state == State::Running && promise.wait.kind == WaitKind::NextFrame) {
      r.state = State::Waiting;
      r.wait = WaitKind::NextFrame;
      r.stamp = frame;
    } else {
      after_resume(i);
    }
  }
  compact();
}

void RoutineScheduler::run_fixed_step() {
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (e.state != State::Waiting || e.wait != WaitKind::FixedStep || e.stamp >= time_.fixed_step_count)
      continue;
    resume_at(i);
  }
  compact();
}

}  // namespace stv
