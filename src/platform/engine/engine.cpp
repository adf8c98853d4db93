#include "platform/engine/engine.hpp"

#include <algorithm>
#include <cassert>

namespace stv {

Engine* Engine::current_ = nullptr;

namespace {
// Generations are unique across every engine of the process, so a handle from an old game state
// never names an object of a new one.
uint32_t next_generation() {
  static uint32_t g = 0;
  return ++g;
}

bool heap_later(const auto& a, const auto& b) {
  return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}
}  // namespace

namespace detail {
SceneObject* resolve_object(uint32_t slot, uint32_t generation) {
  Engine* e = Engine::current_or_null();
  return e ? e->resolve_object({slot, generation}) : nullptr;
}
Component* resolve_component(uint32_t slot, uint32_t generation) {
  Engine* e = Engine::current_or_null();
  return e ? e->resolve_component({slot, generation}) : nullptr;
}
}  // namespace detail

Engine::Engine() {
  current_ = this;
}

Engine::~Engine() {
  current_ = this;
  for (SceneObject* r : std::vector<SceneObject*>(roots_)) destroy(*r);
  flush_destroyed();
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();  // never running here
  routines_.clear();
  routine_info_.clear();
  for (auto it = service_order_.rbegin(); it != service_order_.rend(); ++it) services_.erase(*it);
  current_ = nullptr;
}

// ---------------------------------------------------------------- slots

SlotId Engine::claim_object_slot(SceneObject* o) {
  uint32_t index;
  if (!free_object_slots_.empty()) {
    index = free_object_slots_.back();
    free_object_slots_.pop_back();
  } else {
    index = static_cast<uint32_t>(object_slots_.size());
    object_slots_.emplace_back();
  }
  object_slots_[index] = {o, next_generation()};
  return {index, object_slots_[index].generation};
}

SlotId Engine::claim_component_slot(Component* c) {
  uint32_t index;
  if (!free_component_slots_.empty()) {
    index = free_component_slots_.back();
    free_component_slots_.pop_back();
  } else {
    index = static_cast<uint32_t>(component_slots_.size());
    component_slots_.emplace_back();
    list_index_.push_back({UINT32_MAX, UINT32_MAX, UINT32_MAX});
    routine_count_.push_back(0);
  }
  component_slots_[index] = {c, next_generation()};
  return {index, component_slots_[index].generation};
}

// ---------------------------------------------------------------- objects

SceneObject& Engine::create_object(std::string name, SceneObject* parent) {
  auto* o = new SceneObject(*this, std::move(name));
  o->id_ = claim_object_slot(o);
  o->scene_ = active_scene_id_;
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
    o->scene_ = parent->scene_;
    o->active_in_hierarchy_ = parent->active_in_hierarchy_;
  } else {
    roots_.push_back(o);
  }
  return *o;
}

void Engine::attach(Component& c) {
  c.id_ = claim_component_slot(&c);
  if (build_depth_ > 0) {
    built_components_.push_back(c.id_);
    return;
  }
  refresh(c);
}

void Engine::begin_build() {
  ++build_depth_;
}

void Engine::end_build() {
  assert(build_depth_ > 0);
  if (--build_depth_ > 0) return;
  auto batch = std::move(built_components_);
  built_components_.clear();
  for (SlotId id : batch)
    if (Component* c = resolve_component(id)) refresh(*c);
}

void Engine::refresh(Component& c) {
  if (build_depth_ > 0) return;
  SceneObject& o = c.object();
  if (o.active_in_hierarchy_ && !c.awoken_ && !c.destroy_pending_) {
    c.awoken_ = true;
    c.awake();
  }
  bool desired = !c.destroy_pending_ && c.enabled_ && o.active_in_hierarchy_ && resolve_component(c.id_);
  if (desired && !c.live_) {
    c.live_ = true;
    if (!c.started_ && !c.start_pending_) {
      c.start_pending_ = true;
      pending_starts_.push_back(c.id_);
    }
    set_runnable(c, c.started_);
    c.on_enable();
  } else if (!desired && c.live_) {
    c.live_ = false;
    set_runnable(c, false);
    c.on_disable();
  }
}

void Engine::set_component_enabled(Component& c, bool on) {
  if (c.enabled_ == on) return;
  c.enabled_ = on;
  refresh(c);
}

void Engine::activate_subtree(SceneObject& o, std::vector<Component*>& out) {
  if (o.active_in_hierarchy_ || !o.active_self_) return;
  o.active_in_hierarchy_ = true;
  for (auto& c : o.components_) out.push_back(c.get());
  for (SceneObject* ch : o.children_) activate_subtree(*ch, out);
}

void Engine::deactivate_subtree(SceneObject& o, std::vector<Component*>& out) {
  if (!o.active_in_hierarchy_) return;
  o.active_in_hierarchy_ = false;
  for (auto& c : o.components_) out.push_back(c.get());
  for (SceneObject* ch : o.children_) deactivate_subtree(*ch, out);
}

void Engine::set_object_active(SceneObject& o, bool active) {
  if (o.active_self_ == active) return;
  o.active_self_ = active;
  update_hierarchy_state(o);
}

void Engine::update_hierarchy_state(SceneObject& o) {
  bool should = o.active_self_ && (!o.parent_ || o.parent_->active_in_hierarchy_);
  if (should == o.active_in_hierarchy_) return;
  std::vector<Component*> touched;
  if (should) {
    activate_subtree(o, touched);
  } else {
    deactivate_subtree(o, touched);
  }
  // Flags of the whole subtree are set first, so hooks see the final state; handles guard against
  // components destroyed by an earlier hook.
  std::vector<SlotId> ids;
  ids.reserve(touched.size());
  for (Component* c : touched) ids.push_back(c->id_);
  for (SlotId id : ids) {
    Component* c = resolve_component(id);
    if (!c) continue;
    if (!should) stop_routines_of(*c);
    refresh(*c);
  }
}

void Engine::reparent(SceneObject& o, SceneObject* parent) {
  if (o.parent_ == parent) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == &o) return;  // never under its own subtree
  if (o.parent_) {
    auto& siblings = o.parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &o));
  } else {
    roots_.erase(std::find(roots_.begin(), roots_.end(), &o));
  }
  o.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&o);
    std::vector<SceneObject*> stack{&o};
    while (!stack.empty()) {
      SceneObject* s = stack.back();
      stack.pop_back();
      s->scene_ = parent->scene_;
      for (SceneObject* ch : s->children_) stack.push_back(ch);
    }
  } else {
    roots_.push_back(&o);
  }
  update_hierarchy_state(o);
}

void Engine::destroy(SceneObject& object) {
  if (object.destroy_pending_) return;
  object.destroy_pending_ = true;
  destroy_queue_objects_.push_back(object.id_);
}

void Engine::destroy(Component& component) {
  if (component.destroy_pending_) return;
  component.destroy_pending_ = true;
  destroy_queue_components_.push_back(component.id_);
}

void Engine::teardown(Component& c) {
  if (c.live_) {
    c.live_ = false;
    c.on_disable();
  }
  if (c.awoken_) c.on_destroy();
  stop_routines_of(c);
  if (auto it = invocations_by_slot_.find(c.id_.slot); it != invocations_by_slot_.end()) {
    for (uint32_t index : it->second) invocation_pool_[index].live = false;
    invocations_by_slot_.erase(it);
  }
  set_runnable(c, false);
  component_slots_[c.id_.slot] = {};
  free_component_slots_.push_back(c.id_.slot);
}

void Engine::teardown(SceneObject& o) {
  for (SceneObject* ch : std::vector<SceneObject*>(o.children_)) teardown(*ch);
  for (auto& c : o.components_) {
    if (resolve_component(c->id_)) teardown(*c);
  }
  if (o.parent_) {
    auto& siblings = o.parent_->children_;
    auto it = std::find(siblings.begin(), siblings.end(), &o);
    if (it != siblings.end()) siblings.erase(it);
  } else {
    auto it = std::find(roots_.begin(), roots_.end(), &o);
    if (it != roots_.end()) roots_.erase(it);
  }
  for (SceneObject* ch : o.children_) ch->parent_ = nullptr;
  object_slots_[o.id_.slot] = {};
  free_object_slots_.push_back(o.id_.slot);
  delete &o;
}

void Engine::flush_destroyed() {
  while (!destroy_queue_objects_.empty() || !destroy_queue_components_.empty()) {
    auto components = std::move(destroy_queue_components_);
    destroy_queue_components_.clear();
    for (SlotId id : components) {
      Component* c = resolve_component(id);
      if (!c) continue;
      SceneObject& o = c->object();
      teardown(*c);
      auto& list = o.components_;
      list.erase(std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }));
    }
    auto objects = std::move(destroy_queue_objects_);
    destroy_queue_objects_.clear();
    for (SlotId id : objects)
      if (SceneObject* o = resolve_object(id)) teardown(*o);
  }
}

void Engine::dont_destroy_on_load(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent_) root = root->parent_;
  std::vector<SceneObject*> stack{root};
  while (!stack.empty()) {
    SceneObject* s = stack.back();
    stack.pop_back();
    s->scene_ = kPersistentScene;
    for (SceneObject* ch : s->children_) stack.push_back(ch);
  }
}

std::vector<SceneObject*> Engine::objects_in_hierarchy_order() const {
  std::vector<SceneObject*> out;
  std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    out.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

SceneObject* Engine::find(std::string_view name) const {
  for (SceneObject* o : objects_in_hierarchy_order())
    if (o->active_in_hierarchy_ && o->name_ == name && !o->destroy_pending_) return o;
  return nullptr;
}

std::vector<SceneObject*> Engine::find_all(std::string_view name) const {
  std::vector<SceneObject*> out;
  for (SceneObject* o : objects_in_hierarchy_order())
    if (o->name_ == name) out.push_back(o);
  return out;
}

std::vector<Component*> Engine::all_components() const {
  std::vector<Component*> out;
  for (SceneObject* o : objects_in_hierarchy_order())
    for (auto& c : o->components_)
      if (!c->destroy_pending_) out.push_back(c.get());
  return out;
}

// ---------------------------------------------------------------- frame

int Engine::add_system(Phase phase, std::function<void()> fn) {
  systems_.push_back(std::make_unique<System>(System{next_system_id_, phase, std::move(fn)}));
  return next_system_id_++;
}

// A system may add or remove systems while it runs: additions never move a running one (each lives
// on its own), and removals during a walk only mark it, to be erased after the walk.
void Engine::remove_system(int id) {
  for (auto& s : systems_)
    if (s->id == id) s->removed = true;
  if (systems_running_ == 0) std::erase_if(systems_, [](const auto& s) { return s->removed; });
}

void Engine::run_systems(Phase phase) {
  ++systems_running_;
  for (size_t i = 0; i < systems_.size(); ++i) {
    System* s = systems_[i].get();
    if (s->phase == phase && !s->removed) s->fn();
  }
  if (--systems_running_ == 0) std::erase_if(systems_, [](const auto& s) { return s->removed; });
}

void Engine::run_starts() {
  auto batch = std::move(pending_starts_);
  pending_starts_.clear();
  for (SlotId id : batch) {
    Component* c = resolve_component(id);
    if (!c) continue;
    c->start_pending_ = false;
    if (c->started_) continue;
    if (!c->live_) continue;  // queued again when next enabled
    c->started_ = true;
    c->start();
    if (resolve_component(id)) set_runnable(*c, c->live_);
  }
  flush_destroyed();
}

// The per-frame lists hold exactly the started, enabled and active components that override the hook,
// in the order they became so; a removal leaves a gap that is closed after the walk.
void Engine::set_runnable(Component& c, bool on) {
  for (int i = 0; i < 3; ++i) {
    if (!(c.hooks_ & (1 << i))) continue;
    uint32_t& at = list_index_[c.id_.slot][i];
    if (on && at == UINT32_MAX) {
      at = static_cast<uint32_t>(lists_[i].size());
      lists_[i].push_back(&c);
    } else if (!on && at != UINT32_MAX) {
      lists_[i][at] = nullptr;
      at = UINT32_MAX;
      lists_dirty_[i] = true;
    }
  }
}

template <int Which>
void Engine::run_list() {
  auto& list = lists_[Which];
  const size_t n = list.size();
  Component* const* items = list.data();
  for (size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    if (!c) continue;
    if constexpr (Which == 0)
      c->update();
    else if constexpr (Which == 1)
      c->fixed_update();
    else
      c->late_update();
    items = list.data();  // a hook may add components, which can move the list
  }
  flush_destroyed();
  compact_lists();
}

void Engine::compact_lists() {
  for (int i = 0; i < 3; ++i) {
    if (!lists_dirty_[i]) continue;
    lists_dirty_[i] = false;
    auto& list = lists_[i];
    size_t out = 0;
    for (size_t k = 0; k < list.size(); ++k) {
      if (!list[k]) continue;
      list_index_[list[k]->id_.slot][i] = static_cast<uint32_t>(out);
      list[out++] = list[k];
    }
    list.resize(out);
  }
}

void Engine::frame(float dt_real) {
  current_ = this;
  in_frame_ = true;
  dt_real = std::clamp(dt_real, 0.0f, Time::kMaxFrameTime);
  Time& t = time_;
  ++t.frame_count;
  log_.set_frame(t.frame_count);
  t.unscaled_delta_time = dt_real;
  t.delta_time = dt_real * t.effective_time_scale();
  t.unscaled_time += dt_real;
  t.time += t.delta_time;
  t.smooth_delta_time =
      t.frame_count == 1 ? t.delta_time : t.smooth_delta_time + (t.delta_time - t.smooth_delta_time) * 0.2f;

  run_systems(Phase::FrameStart);
  flush_destroyed();
  run_starts();

  accumulator_ += t.delta_time;
  int steps = 0;
  const float frame_delta = t.delta_time;
  while (accumulator_ + 1e-9 >= t.fixed_delta_time && steps < Time::kMaxFixedStepsPerFrame) {
    accumulator_ -= t.fixed_delta_time;
    ++steps;
    t.in_fixed_step = true;
    t.delta_time = t.fixed_delta_time;
    t.fixed_time += t.fixed_delta_time;
    run_list<1>();
    run_systems(Phase::FixedStep);
    flush_destroyed();
    ++t.fixed_step_count;
    run_fixed_step_routines();
    t.in_fixed_step = false;
    t.delta_time = frame_delta;
  }
  if (steps == Time::kMaxFixedStepsPerFrame && accumulator_ >= t.fixed_delta_time)
    accumulator_ = 0;  // drop the backlog

  run_systems(Phase::Input);
  flush_destroyed();
  run_list<0>();
  run_routines();
  run_invocations();
  run_list<2>();
  advance_scene_loads(dt_real);
  flush_destroyed();
  run_systems(Phase::FrameEnd);
  in_frame_ = false;
}

// ---------------------------------------------------------------- invocations

void Engine::invoke(Component& c, std::string_view op_name, double delay, double period) {
  const OpInfo* op = c.type_ ? c.type_->find_op(op_name) : nullptr;
  if (!op || op->arg != ValueKind::None) {
    log_.error("Trying to Invoke method: " + (c.type_ ? c.type_->name : std::string("(unregistered)")) + "." +
               std::string(op_name) + " couldn't be called.");
    return;
  }
  invoke(c, *op, delay, period);
}

void Engine::invoke(Component& c, const OpInfo& op, double delay, double period) {
  const bool repeating = period >= 0;
  if (repeating && period <= 1e-5) {
    log_.error("InvokeRepeating: repeat rate must be greater than zero, for " + op.name + ".");
    return;
  }
  uint32_t index;
  if (!free_invocations_.empty()) {
    index = free_invocations_.back();
    free_invocations_.pop_back();
  } else {
    index = static_cast<uint32_t>(invocation_pool_.size());
    invocation_pool_.emplace_back();
  }
  Invocation& inv = invocation_pool_[index];
  inv.target = c.id_;
  inv.op = &op;
  inv.due = time_.time + std::max(0.0, delay);
  inv.period = period;
  inv.seq = next_seq_++;
  inv.live = true;
  auto& owned = invocations_by_slot_[c.id_.slot];
  inv.owner_pos = static_cast<uint32_t>(owned.size());
  owned.push_back(index);
  heap_.push_back({inv.due, inv.seq, index});
  std::push_heap(heap_.begin(), heap_.end(), [](auto& a, auto& b) { return heap_later(a, b); });
}

void Engine::drop_invocation(uint32_t index) {
  Invocation& inv = invocation_pool_[index];
  auto it =
      resolve_component(inv.target) ? invocations_by_slot_.find(inv.target.slot) : invocations_by_slot_.end();
  if (it != invocations_by_slot_.end()) {
    auto& owned = it->second;
    if (inv.owner_pos < owned.size() && owned[inv.owner_pos] == index) {
      uint32_t last = owned.back();
      owned[inv.owner_pos] = last;
      invocation_pool_[last].owner_pos = inv.owner_pos;
      owned.pop_back();
      if (owned.empty()) invocations_by_slot_.erase(it);
    }
  }
  inv.live = false;
}

void Engine::cancel_invoke(Component& c, std::string_view op, bool all) {
  auto it = invocations_by_slot_.find(c.id_.slot);
  if (it == invocations_by_slot_.end()) return;
  std::vector<uint32_t> owned = it->second;  // dropping edits the list
  for (size_t i = owned.size(); i-- > 0;)
    if (all || invocation_pool_[owned[i]].op->name == op) drop_invocation(owned[i]);
}

void Engine::cancel_invoke(Component& c, const OpInfo& op) {
  auto it = invocations_by_slot_.find(c.id_.slot);
  if (it == invocations_by_slot_.end()) return;
  std::vector<uint32_t> owned = it->second;
  for (size_t i = owned.size(); i-- > 0;)
    if (invocation_pool_[owned[i]].op == &op) drop_invocation(owned[i]);
}

bool Engine::is_invoking(const Component& c, std::string_view op, bool any) const {
  auto it = invocations_by_slot_.find(c.id_.slot);
  if (it == invocations_by_slot_.end()) return false;
  if (any) return !it->second.empty();
  for (uint32_t index : it->second)
    if (invocation_pool_[index].op->name == op) return true;
  return false;
}

bool Engine::is_invoking(const Component& c, const OpInfo& op) const {
  auto it = invocations_by_slot_.find(c.id_.slot);
  if (it == invocations_by_slot_.end()) return false;
  for (uint32_t index : it->second)
    if (invocation_pool_[index].op == &op) return true;
  return false;
}

void Engine::run_invocations() {
  const uint64_t limit = next_seq_;
  auto later = [](auto& a, auto& b) { return heap_later(a, b); };
  while (!heap_.empty() && heap_.front().due <= time_.time && heap_.front().seq < limit) {
    std::pop_heap(heap_.begin(), heap_.end(), later);
    HeapEntry top = heap_.back();
    heap_.pop_back();
    Invocation& inv = invocation_pool_[top.index];
    if (!inv.live || inv.seq != top.seq) {
      if (!inv.live && inv.seq == top.seq) free_invocations_.push_back(top.index);
      continue;
    }
    Component* c = resolve_component(inv.target);
    if (!c) {
      inv.live = false;
      free_invocations_.push_back(top.index);
      continue;
    }
    const OpInfo* op = inv.op;
    if (inv.period > 0) {
      inv.due += inv.period;
      inv.seq = next_seq_++;
      heap_.push_back({inv.due, inv.seq, top.index});
      std::push_heap(heap_.begin(), heap_.end(), later);
    } else {
      drop_invocation(top.index);
      free_invocations_.push_back(top.index);
    }
    op->call(*c, Value{});
  }
  flush_destroyed();
}

// ---------------------------------------------------------------- routines

size_t Engine::routine_index(uint64_t id) const {
  auto it = std::lower_bound(routine_info_.begin(), routine_info_.end(), id,
                             [](const RoutineInfo& e, uint64_t v) { return e.id < v; });
  return it != routine_info_.end() && it->id == id ? static_cast<size_t>(it - routine_info_.begin())
                                                   : SIZE_MAX;
}

RoutineId Engine::start_routine(Component& c, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  if (!c.object().active_in_hierarchy_ || !resolve_component(c.id_)) {
    log_.error("Coroutine couldn't be started because the game object '" + c.object().name() +
               "' is inactive!");
    h.destroy();
    return {};
  }
  uint64_t id = next_routine_id_++;
  routines_.push_back({.handle = h});
  routine_info_.push_back({.id = id, .owner = c.id_});
  ++routine_count_[c.id_.slot];
  resume_at(routines_.size() - 1);
  return {id};
}

void Engine::resume_routine(uint64_t id) {
  size_t i = routine_index(id);
  if (i != SIZE_MAX && routines_[i].state == RoutineState::Waiting) resume_at(i);
}

// Indices stay valid across a resume: entries are only appended while routines run, and compaction
// happens only at the end of a routine phase.
void Engine::resume_at(size_t i) {
  Routine::Handle h = routines_[i].handle;
  routines_[i].state = RoutineState::Running;
  h.resume();
  after_resume(i);
}

void Engine::after_resume(size_t i) {
  RoutineEntry& e = routines_[i];
  Routine::Handle h = e.handle;
  if (e.state != RoutineState::Running || h.promise().wait.kind == WaitKind::Finished) {
    e.state = RoutineState::Waiting;
    finish_routine(i);
    return;
  }
  e.state = RoutineState::Waiting;
  auto& wait = h.promise().wait;
  e.wait = wait.kind;
  e.stamp = time_.frame_count;
  switch (wait.kind) {
    case WaitKind::Seconds:
      e.due = time_.time + wait.amount;
      break;
    case WaitKind::RealtimeSeconds:
      e.due = time_.unscaled_time + wait.amount;
      break;
    case WaitKind::FixedStep:
      e.stamp = time_.fixed_step_count;
      break;
    case WaitKind::Until:
      if (!*wait.predicate) e.wait = WaitKind::NextFrame;
      break;
    default:
      break;
  }
  if (Routine* pending = h.promise().pending_child) {
    h.promise().pending_child = nullptr;
    Routine::Handle child = pending->release();
    uint64_t child_id = next_routine_id_++;
    uint64_t parent_id = routine_info_[i].id;
    SlotId owner = routine_info_[i].owner;
    e.has_children = true;
    routines_.push_back({.handle = child});
    routine_info_.push_back({.id = child_id, .owner = owner, .parent = parent_id});
    ++routine_count_[owner.slot];
    resume_at(routines_.size() - 1);
  }
}

void Engine::finish_routine(size_t i) {
  RoutineEntry& e = routines_[i];
  if (e.state == RoutineState::Done || e.state == RoutineState::Stopping) return;
  if (e.state == RoutineState::Running) {
    e.state = RoutineState::Stopping;  // destroyed when its resume returns
    return;
  }
  e.state = RoutineState::Done;
  routines_dirty_ = true;
  --routine_count_[routine_info_[i].owner.slot];
  if (e.handle) e.handle.destroy();
  e.handle = {};
  uint64_t parent = routine_info_[i].parent;
  uint64_t id = routine_info_[i].id;
  // Children of a finished routine stop with it; a parent waiting on this one resumes.
  if (e.has_children)
    for (size_t k = i + 1; k < routines_.size(); ++k)
      if (routine_info_[k].parent == id) finish_routine(k);
  if (parent) {
    size_t p = routine_index(parent);
    if (p != SIZE_MAX && routines_[p].state == RoutineState::Waiting &&
        routines_[p].wait == WaitKind::Routine)
      resume_at(p);
  }
}

void Engine::stop_routine(RoutineId id) {
  size_t i = routine_index(id.value);
  if (i == SIZE_MAX) return;
  routine_info_[i].parent = 0;  // a stopped child does not resume its parent
  finish_routine(i);
}

void Engine::stop_routines_of(const Component& c) {
  if (routine_count_[c.id_.slot] == 0) return;
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (routine_info_[i].owner == c.id_ && routines_[i].state != RoutineState::Done) {
      routine_info_[i].parent = 0;
      finish_routine(i);
    }
  }
}

void Engine::compact_routines() {
  if (!routines_dirty_) return;
  routines_dirty_ = false;
  size_t out = 0;
  for (size_t k = 0; k < routines_.size(); ++k) {
    if (routines_[k].state == RoutineState::Done) continue;
    routines_[out] = routines_[k];
    routine_info_[out++] = routine_info_[k];
  }
  routines_.resize(out);
  routine_info_.resize(out);
}

void Engine::run_routines() {
  const size_t n = routines_.size();
  const long frame = time_.frame_count;
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = routines_[i];
    if (e.state != RoutineState::Waiting || e.stamp >= frame) continue;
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
        ready = (*e.handle.promise().wait.predicate)();
        break;
      default:
        ready = false;
        break;
    }
    if (!ready) continue;
    Routine::Handle h = e.handle;
    e.state = RoutineState::Running;
    h.resume();
    // The common case inline: the routine waits one more frame.
    RoutineEntry& r = routines_[i];
    auto& promise = h.promise();
    // NextFrame implies neither finished (Finished) nor waiting on a child (Routine).
    if (r.state == RoutineState::Running && promise.wait.kind == WaitKind::NextFrame) {
      r.state = RoutineState::Waiting;
      r.wait = WaitKind::NextFrame;
      r.stamp = frame;
    } else {
      after_resume(i);
    }
  }
  flush_destroyed();
  compact_routines();
}

void Engine::run_fixed_step_routines() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = routines_[i];
    if (e.state != RoutineState::Waiting || e.wait != WaitKind::FixedStep ||
        e.stamp >= time_.fixed_step_count)
      continue;
    resume_at(i);
  }
  flush_destroyed();
  compact_routines();
}

// ---------------------------------------------------------------- scenes

void Engine::register_scene(SceneDef def) {
  std::erase_if(scene_defs_, [&](const SceneDef& d) { return d.name == def.name; });
  scene_defs_.push_back(std::move(def));
}

const SceneDef* Engine::scene_def(std::string_view name) const {
  for (const auto& d : scene_defs_)
    if (d.name == name) return &d;
  return nullptr;
}

const SceneDef* Engine::scene_def(int build_index) const {
  for (const auto& d : scene_defs_)
    if (d.build_index == build_index) return &d;
  return nullptr;
}

int Engine::active_scene_build_index() const {
  const SceneDef* d = scene_def(active_scene_name_);
  return d ? d->build_index : -1;
}

bool Engine::load_scene(std::string_view name) {
  const SceneDef* def = scene_def(name);
  if (!def) {
    log_.error("Scene '" + std::string(name) +
               "' couldn't be loaded because it has not been added to the build settings.");
    return false;
  }
  if (in_frame_) {
    pending_scene_ = def;
  } else {
    switch_scene(*def);
  }
  return true;
}

bool Engine::load_scene(int build_index) {
  const SceneDef* def = scene_def(build_index);
  if (!def) {
    log_.error("Scene with build index " + std::to_string(build_index) +
               " couldn't be loaded because it has not been added to the build settings.");
    return false;
  }
  return load_scene(def->name);
}

std::shared_ptr<SceneLoad> Engine::load_scene_async(std::string_view name) {
  auto op = std::make_shared<SceneLoad>();
  op->name_ = std::string(name);
  if (!scene_def(name)) {
    log_.error("Scene '" + std::string(name) +
               "' couldn't be loaded because it has not been added to the build settings.");
    op->failed_ = true;
    return op;
  }
  scene_loads_.push_back(op);
  return op;
}

void Engine::advance_scene_loads(float dt_real) {
  const SceneDef* ready = nullptr;
  for (auto& op : scene_loads_) {
    op->elapsed_ += dt_real;
    double f = scene_load_time_ > 0 ? op->elapsed_ / scene_load_time_ : 1.0;
    op->progress_ = static_cast<float>(std::min(0.9, 0.9 * f));
    if (!ready && op->allow_activation && f >= 1.0) {
      ready = scene_def(op->name_);
      op->progress_ = 1.0f;
      op->done_ = true;
    }
  }
  if (ready) {
    std::erase_if(scene_loads_, [](auto& op) { return op->done_; });
    pending_scene_ = ready;
  }
  if (pending_scene_) {
    const SceneDef* def = std::exchange(pending_scene_, nullptr);
    switch_scene(*def);
  }
}

void Engine::switch_scene(const SceneDef& def) {
  const SceneDef target = def;  // the registry may change under a builder
  for (SceneObject* r : std::vector<SceneObject*>(roots_))
    if (r->scene_ != kPersistentScene) destroy(*r);
  flush_destroyed();
  active_scene_id_ = next_scene_id_++;
  active_scene_name_ = target.name;
  scene_history_.push_back(target.name);
  begin_build();
  if (target.build) target.build(*this);
  end_build();
}

// ---------------------------------------------------------------- application

void Engine::deliver_to_live(const std::function<void(Component&)>& fn) {
  std::vector<SlotId> ids;
  for (Component* c : all_components())
    if (c->live_) ids.push_back(c->id_);
  for (SlotId id : ids)
    if (Component* c = resolve_component(id); c && c->live_) fn(*c);
  flush_destroyed();
}

void Engine::application_pause(bool paused) {
  deliver_to_live([paused](Component& c) { c.on_application_pause(paused); });
}

void Engine::application_quit() {
  deliver_to_live([](Component& c) { c.on_application_quit(); });
}

}  // namespace stv
