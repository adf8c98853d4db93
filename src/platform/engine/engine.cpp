/*
 * Runs the game's objects: it owns their slots, drives component hooks, and advances time,
 * systems, routines and timed calls once per frame. Objects and components are known by a slot and
 * a generation, so code that must survive a hook keeps ids and resolves them again afterwards.
 * Changes of enabled or active state meet in `refresh`, which decides which hooks run. Destruction
 * is only queued, then carried out by `flush_destroyed` between the stages of a frame. Per-frame
 * lists hold started, live components, and their gaps are closed after a walk.
 */
#include "platform/engine/engine.hpp"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include <cxxabi.h>

#include "platform/engine/fatal.hpp"
#include "platform/engine/scenes.hpp"

namespace stv {

// Set by the constructor and again at each frame, so with several engines it is the one last
// constructed or stepped, until a destructor sets it to null.
Engine* Engine::current_ = nullptr;

namespace {
// Runs its action when the scope ends, also when a hook throws.
template <class F>
struct AtExit {
  F f;
  ~AtExit() { f(); }
};
// Lets the lambda's type be deduced from the braces, as in `AtExit end_of_walk{...}`.
template <class F>
AtExit(F) -> AtExit<F>;

// Generations are unique across every engine of the process, so a handle from an old game state
// never names an object of a new one.
uint32_t next_generation() {
  // The first value handed out is 1, which leaves 0 to mark an empty handle in
  // `dereferenced_dead_handle`.
  static uint32_t g = 0;
  return ++g;
}

// The live engines by handle index (0 stays empty). A gone engine's place is reused by a later engine,
// which knows none of the old generations, so the old handles still read empty.
std::vector<Engine*>& live_engines() {
  static std::vector<Engine*> engines{nullptr};
  return engines;
}

// Takes the first free place from 1 upwards, or appends one; the returned index is what handles
// and registrations carry instead of an engine pointer.
uint32_t join_live_engines(Engine* engine) {
  auto& engines = live_engines();
  for (size_t i = 1; i < engines.size(); ++i)
    if (!engines[i]) {
      engines[i] = engine;
      return static_cast<uint32_t>(i);
    }
  engines.push_back(engine);
  return static_cast<uint32_t>(engines.size() - 1);
}

Engine* live_engine(uint32_t index) {
  const auto& engines = live_engines();
  return index < engines.size() ? engines[index] : nullptr;
}

}  // namespace

namespace detail {
// Two lookups, either of which may fail: a gone engine and a stale id both give null.
SceneObject* resolve_object(uint32_t engine, SlotId id) {
  Engine* e = live_engine(engine);
  return e ? e->resolve_object(id) : nullptr;
}
Component* resolve_component(uint32_t engine, SlotId id) {
  Engine* e = live_engine(engine);
  return e ? e->resolve_component(id) : nullptr;
}
void dereferenced_dead_handle(bool is_object, uint32_t slot, uint32_t generation) {
  fatal(std::string("a handle to ") + (is_object ? "a scene object" : "a component") +
        " was dereferenced while " +
        (generation == 0 ? "empty" : "its target is destroyed (slot " + std::to_string(slot) + ")") +
        "; check it with `if (ref)` first");
}
}  // namespace detail

void Engine::no_current_engine() {
  fatal("Engine::current() was called with no engine; create an stv::Engine before any component or handle");
}

Engine::Engine()
    : handle_index_(join_live_engines(this)),
      routines_(time_, [this](SlotId owner, RoutineId id,
                              const std::exception_ptr& error) { report_routine_error(owner, id, error); }),
      scenes_(std::make_unique<SceneList>(*this)) {
  current_ = this;
}

// The numbers are shared by the whole process, so one engine may use index 5 without using 4;
// `add_service` fills such gaps with null.
size_t Engine::next_service_index() {
  static size_t next = 0;
  return next++;
}

// The raw pointer is read before the move empties `service`. The order of these calls is recorded
// because the destructor removes services in reverse.
void Engine::add_service(std::type_index type, size_t index, ServicePtr service) {
  void* made = service.get();
  services_.emplace(type, std::move(service));
  service_order_.push_back({type, index});
  if (service_slots_.size() <= index) service_slots_.resize(index + 1, nullptr);
  service_slots_[index] = made;
}

// Until the service is made, a later provider replaces an earlier one. Afterwards callers may
// already hold the first implementation, so the change is fatal.
void Engine::set_provider(size_t index, Provider provider) {
  if (index < service_slots_.size() && service_slots_[index])
    fatal("a service is provided after it was made: provide it before the first ask");
  if (providers_.size() <= index) providers_.resize(index + 1, nullptr);
  providers_[index] = provider;
}

void* Engine::make_provided(size_t index, std::type_index type) {
  if (index >= providers_.size() || !providers_[index]) {
    // `__cxa_demangle` returns memory from malloc, hence `std::free`. A non-zero status means
    // there is no readable name, and the raw one is printed.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    fatal(std::string("no implementation of the service ") + (status == 0 ? name.get() : type.name()) +
          " was provided");
  }
  // Services made while the provider runs enter `service_order_` before this entry, so the
  // destructor removes this entry first.
  void* made = providers_[index](*this);
  // The interface's entry owns nothing: the implementation's own entry, made just before, deletes it.
  add_service(type, index, ServicePtr(made, [](void*) {}));
  return made;
}

// Objects go first, while the services their hooks may use still exist. Services follow in reverse
// order of making, so each outlives those made after it. The handle index is given up last, which
// keeps the engine reachable through handles during all of this.
Engine::~Engine() {
  current_ = this;
  for (SceneObject* r : std::vector<SceneObject*>(roots_)) destroy(*r);
  flush_destroyed();
  for (auto it = service_order_.rbegin(); it != service_order_.rend(); ++it) {
    service_slots_[it->second] = nullptr;  // gone for whatever the services still tear down after it
    services_.erase(it->first);
  }
  live_engines()[handle_index_] = nullptr;
  current_ = nullptr;
}

// ---------------------------------------------------------------- slots

SlotId Engine::claim_object_slot(SceneObject* o) {
  // The slot freed last is reused first. Its new generation makes old ids stale: an id {3, 8} no
  // longer matches slot 3 once that slot is claimed again.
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
    // One row per slot holds the component's position in the update, fixed-update and late-update
    // lists, with UINT32_MAX for absent. A reused slot needs no reset, because teardown has
    // already taken the component out of the lists.
    list_index_.push_back({UINT32_MAX, UINT32_MAX, UINT32_MAX});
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

// During a build the id is only noted, so awake and on_enable wait until the whole batch is in
// place.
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
  // Moved out first, because a hook may open a build of its own and fill the member again. Ids are
  // kept rather than pointers, as a hook may also destroy a later component of the batch.
  auto batch = std::move(built_components_);
  built_components_.clear();
  for (SlotId id : batch)
    if (Component* c = resolve_component(id)) refresh(*c);
}

// Brings a component to the state its flags ask for: awake once, when its object is first active
// and even if the component is disabled, then on_enable or on_disable when `live_` has to change.
// Repeating the call with nothing changed runs no hook.
void Engine::refresh(Component& c) {
  if (build_depth_ > 0) return;
  SceneObject& o = c.object();
  if (o.active_in_hierarchy_ && !c.awoken_ && !c.destroy_pending_) {
    // Set before the hook, so a refresh from inside awake does not call awake again.
    c.awoken_ = true;
    c.awake();
  }
  // Computed after awake, which may have disabled the component, deactivated its object or asked
  // for its destruction.
  bool desired = !c.destroy_pending_ && c.enabled_ && o.active_in_hierarchy_ && resolve_component(c.id_);
  if (desired && !c.live_) {
    // Set before on_enable, so a component that disables itself in that hook gets its on_disable
    // through a nested refresh.
    c.live_ = true;
    if (!c.started_ && !c.start_pending_) {
      // Keeps a component that is switched off and on before its start from being queued twice.
      c.start_pending_ = true;
      pending_starts_.push_back(c.id_);
    }
    // On the first enable `started_` is false, so no per-frame hook runs before start;
    // `run_starts` adds the component then. One enabled again later joins the lists at once.
    set_runnable(c, c.started_);
    c.on_enable();
    // Disabled when the resume came: it hears it now, so nothing stays paused for good.
    if (c.owes_resume_ && !application_paused_ && c.live_) {
      c.owes_resume_ = false;
      c.on_application_pause(false);
    }
  } else if (!desired && c.live_) {
    c.live_ = false;
    set_runnable(c, false);
    c.on_disable();
  }
}

// Under an inactive object only the flag changes; it takes effect when the object becomes active
// and is refreshed.
void Engine::set_component_enabled(Component& c, bool on) {
  if (c.enabled_ == on) return;
  c.enabled_ = on;
  refresh(c);
}

// Stops at an object switched off itself, so its children stay inactive too. Components are
// collected parent first, and their hooks run in that order.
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
  // An object switched on under an inactive parent still counts as inactive; it returns here and
  // waits for the parent.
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
    // Routines stop before on_disable, and also for components that were disabled and get no hook.
    if (!should) stop_routines_of(*c);
    refresh(*c);
  }
}

// The child lists, parent link and scene ids are all settled before `update_hierarchy_state`, the
// one step here that can run hooks. An object moved to the roots keeps its scene.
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
    // The whole subtree takes the new parent's scene, not just the object moved.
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

// Only queues the object: it stays usable until the next `flush_destroyed`. The flag keeps a
// second call from queuing it twice. Its children are not marked here, but go with it in
// `teardown`.
void Engine::destroy(SceneObject& object) {
  if (object.destroy_pending_) return;
  object.destroy_pending_ = true;
  destroy_queue_objects_.push_back(object.id_);
}

void Engine::destroy(Component& component) {
  if (component.destroy_pending_) return;
  // From here on `refresh` no longer awakens or enables the component.
  component.destroy_pending_ = true;
  destroy_queue_components_.push_back(component.id_);
}

// The hooks run while the id still resolves. Routines and timed calls are dropped after them,
// which also catches any that the hooks started. The memory is left to the caller: the slot is
// released here, the component itself is not.
void Engine::teardown(Component& c) {
  if (c.live_) {
    c.live_ = false;
    c.on_disable();
  }
  // A component whose object was never active has had no awake, and so gets no on_destroy.
  if (c.awoken_) c.on_destroy();
  stop_routines_of(c);
  invocations_.drop_target(c.id_);
  set_runnable(c, false);
  component_slots_[c.id_.slot] = {};
  free_component_slots_.push_back(c.id_.slot);
}

void Engine::teardown(SceneObject& o) {
  // Children go first, walked on a copy because each removes itself from `children_`.
  for (SceneObject* ch : std::vector<SceneObject*>(o.children_)) teardown(*ch);
  for (auto& c : o.components_) {
    // Skips a component whose slot has already been released, so its hooks do not run twice.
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
  // A hook may have added a child since the copy was taken; its link is cut before this object is
  // deleted.
  for (SceneObject* ch : o.children_) ch->parent_ = nullptr;
  object_slots_[o.id_.slot] = {};
  free_object_slots_.push_back(o.id_.slot);
  delete &o;
}

void Engine::flush_destroyed() {
  // Hooks run by a teardown may queue more, so the loop goes on until both queues are empty.
  while (!destroy_queue_objects_.empty() || !destroy_queue_components_.empty()) {
    // Moving the queue out lets hooks append to the member without disturbing this walk.
    auto components = std::move(destroy_queue_components_);
    destroy_queue_components_.clear();
    for (SlotId id : components) {
      Component* c = resolve_component(id);
      if (!c) continue;
      SceneObject& o = c->object();
      teardown(*c);
      auto& list = o.components_;
      // Erasing the entry frees the component. It is looked up only now, since hooks may have
      // changed the list.
      list.erase(std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }));
    }
    auto objects = std::move(destroy_queue_objects_);
    destroy_queue_objects_.clear();
    for (SlotId id : objects)
      if (SceneObject* o = resolve_object(id)) teardown(*o);
  }
}

// Marks the whole tree from its root, even when given a child, because `enter_new_scene` looks
// only at roots.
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
  // Pushed in reverse so that the first comes off the stack first. Roots A and B, with a1 and a2
  // under A, come out as A, a1, a2, B.
  std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    out.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

// Returns the first match in hierarchy order, leaving out inactive objects and those waiting to be
// destroyed; `find_all` includes both.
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

Registration Engine::add_system(Phase phase, std::function<void()> fn) {
  // Counted for the whole process: an old registration cannot remove a system of a later engine
  // that reuses the same handle index.
  static uint64_t next_id = 0;
  const uint64_t id = ++next_id;
  systems_.push_back(std::make_unique<System>(System{id, phase, std::move(fn)}));
  // Holds the engine's index rather than its address, so it does nothing once the engine is gone.
  return Registration([engine = handle_index_, id] {
    if (Engine* e = live_engine(engine)) e->remove_system(id);
  });
}

// A system may add or remove systems while it runs: additions never move a running one (each lives
// on its own), and removals during a walk only mark it, to be erased after the walk.
void Engine::remove_system(uint64_t id) {
  for (auto& s : systems_)
    if (s->id == id) s->removed = true;
  if (systems_running_ == 0) std::erase_if(systems_, [](const auto& s) { return s->removed; });
}

void Engine::run_systems(Phase phase) {
  ++systems_running_;
  AtExit end_of_walk{[this] {
    // Walks can nest when a system runs another phase; only the outermost one erases.
    if (--systems_running_ == 0) std::erase_if(systems_, [](const auto& s) { return s->removed; });
  }};
  // The size is read on each pass, so a system added to this phase during the walk still runs in
  // it.
  for (size_t i = 0; i < systems_.size(); ++i) {
    System* s = systems_[i].get();
    if (s->phase == phase && !s->removed) s->fn();
  }
}

void Engine::run_starts() {
  // Components enabled by a start go into the emptied member and wait for the next call.
  auto batch = std::move(pending_starts_);
  pending_starts_.clear();
  size_t next = 0;
  // A start that throws leaves the rest of the batch waiting for the next frame.
  AtExit keep_rest{[&] {
    // The rest goes ahead of what was queued meanwhile, which keeps the order. If the third of
    // five throws, `next` is 3 and the last two are kept; the third is not tried again.
    if (next < batch.size())
      pending_starts_.insert(pending_starts_.begin(), batch.begin() + next, batch.end());
  }};
  while (next < batch.size()) {
    const SlotId id = batch[next++];
    Component* c = resolve_component(id);
    if (!c) continue;
    c->start_pending_ = false;
    if (c->started_) continue;
    if (!c->live_) continue;  // queued again when next enabled
    c->started_ = true;
    c->start();
    // The start may have disabled its own component, so `live_` decides whether it joins the
    // lists.
    if (resolve_component(id)) set_runnable(*c, c->live_);
  }
  flush_destroyed();
}

// The per-frame lists hold exactly the started, enabled and active components that override the hook,
// in the order they became so; a removal leaves a gap that is closed after the walk.
void Engine::set_runnable(Component& c, bool on) {
  // Bit i of `hooks_` matches list i: a value of 5 (update 1 plus late update 4) puts the
  // component in lists 0 and 2.
  for (int i = 0; i < 3; ++i) {
    if (!(c.hooks_ & (1 << i))) continue;
    uint32_t& at = list_index_[c.id_.slot][i];
    if (on && at == UINT32_MAX) {
      at = static_cast<uint32_t>(lists_[i].size());
      lists_[i].push_back(&c);
    } else if (!on && at != UINT32_MAX) {
      // Setting the entry to null rather than erasing it keeps the other stored positions valid
      // and a running walk undisturbed.
      lists_[i][at] = nullptr;
      at = UINT32_MAX;
      lists_dirty_[i] = true;
    }
  }
}

template <int Which>
void Engine::run_list() {
  auto& list = lists_[Which];
  // The count is fixed at the start, so components that join during the walk wait for the next
  // one.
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
  // Destruction comes first, so the gaps it leaves are closed by the same compaction.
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
      // Each survivor's stored position moves with it: in [A, null, B] the index of B goes from 2
      // to 1, and the order stays.
      list_index_[list[k]->id_.slot][i] = static_cast<uint32_t>(out);
      list[out++] = list[k];
    }
    list.resize(out);
  }
}

// Systems of the Outside and FrameEnd phases run even while the game waits; only `game_frame` is
// skipped. A negative step counts as 0, and a long stall is cut to `kMaxFrameTime`.
void Engine::frame(float dt_real) {
  current_ = this;
  in_frame_ = true;
  dt_real = std::clamp(dt_real, 0.0f, Time::kMaxFrameTime);
  Time& t = time_;
  t.unscaled_delta_time = dt_real;
  t.unscaled_time += dt_real;
  // Systems outside the game see no scaled time, as does everything in a frame where the game
  // waits.
  t.delta_time = 0;
  // A frame cut short by an exception still leaves the engine between frames.
  AtExit end_of_frame{[&] {
    in_frame_ = false;
    t.in_fixed_step = false;
  }};
  run_systems(Phase::Outside);
  flush_destroyed();
  if (!game_waiting_) game_frame(dt_real);
  run_systems(Phase::FrameEnd);
}

void Engine::game_frame(float dt_real) {
  Time& t = time_;
  ++t.frame_count;
  log_.set_frame(t.frame_count);
  const float frame_delta = dt_real * t.effective_time_scale();
  t.delta_time = frame_delta;
  // Undoes the fixed step's delta if a hook throws there, and leaves 0 when the game has begun to
  // wait, so the FrameEnd systems read the right value.
  AtExit restore_delta{[&] { t.delta_time = game_waiting_ ? 0.0f : frame_delta; }};
  run_systems(Phase::FrameStart);
  flush_destroyed();
  // An advert came in front of the game as the frame began: no game time passes in it.
  if (game_waiting_) return;
  // Advanced only after the FrameStart systems, which therefore see this frame's delta but the
  // previous frame's time.
  t.time += frame_delta;
  // Each frame moves the smoothed value a fifth of the way: from 0.02, a delta of 0.03 gives
  // 0.022. The first frame takes its delta as it is.
  t.smooth_delta_time =
      t.frame_count == 1 ? frame_delta : t.smooth_delta_time + (frame_delta - t.smooth_delta_time) * 0.2f;

  run_starts();

  accumulator_ += t.delta_time;
  int steps = 0;
  // With a fixed step of 0.02, a delta of 0.05 runs two steps and carries 0.01 over. The 1e-9
  // keeps rounding from putting off a step that is due.
  while (accumulator_ + 1e-9 >= t.fixed_delta_time && steps < Time::kMaxFixedStepsPerFrame) {
    accumulator_ -= t.fixed_delta_time;
    ++steps;
    t.in_fixed_step = true;
    // Code in a fixed step reads the step's length from `delta_time`; the frame's own value
    // returns after each step.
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
  // A remainder shorter than one step is kept for the next frame.
  if (steps == Time::kMaxFixedStepsPerFrame && accumulator_ >= t.fixed_delta_time)
    accumulator_ = 0;  // drop the backlog

  run_systems(Phase::Input);
  flush_destroyed();
  run_list<0>();
  run_routines();
  run_invocations();
  run_list<2>();
  // Gets real time, so the time scale does not affect it.
  scenes_->advance(dt_real);
  flush_destroyed();
}

// ---------------------------------------------------------------- invocations

void Engine::invoke(Component& c, std::string_view op_name, double delay, double period) {
  // The name must belong to an operation without an argument, because `run_invocations` calls it
  // with an empty Value.
  const OpInfo* op = c.type_ ? c.type_->find_op(op_name) : nullptr;
  if (!op || op->arg != ValueKind::None) {
    log_.error("invoke: " + (c.type_ ? c.type_->name : std::string("(unregistered)")) +
               " has no registered operation " + std::string(op_name) +
               " without an argument; nothing is called.");
    return;
  }
  invoke(c, *op, delay, period);
}

void Engine::invoke(Component& c, const OpInfo& op, double delay, double period) {
  // A negative period is let through, as it marks a single call; one of 0 to 1e-5 would fall due
  // again almost at once.
  if (period >= 0 && period <= 1e-5) {
    log_.error("invoke_repeating: the period of " + op.name + " must be above zero; nothing is scheduled.");
    return;
  }
  // A negative delay counts as 0, and due times are on the scaled clock.
  invocations_.schedule(c.id_, op, time_.time + std::max(0.0, delay), period);
}

void Engine::cancel_invoke(Component& c, std::string_view op, bool all) {
  if (all)
    invocations_.cancel(c.id_, nullptr);
  else
    invocations_.cancel(c.id_, op);
}

void Engine::cancel_invoke(Component& c, const OpInfo& op) {
  invocations_.cancel(c.id_, &op);
}

bool Engine::is_invoking(const Component& c, std::string_view op, bool any) const {
  return any ? invocations_.has(c.id_, nullptr) : invocations_.has(c.id_, op);
}

bool Engine::is_invoking(const Component& c, const OpInfo& op) const {
  return invocations_.has(c.id_, &op);
}

void Engine::run_invocations() {
  invocations_.run_due(time_.time, [this](SlotId target, const OpInfo& op) {
    Component* c = resolve_component(target);
    // False tells the scheduler that the target no longer exists.
    if (!c) return false;
    try {
      op.call(*c, Value{});
    } catch (...) {
      // Logged here, where the operation and object are known, then thrown on to end the frame.
      log_.error("Invoke of " + type_name(*c) + "." + op.name + " on '" + c->object().path() +
                 "' threw: " + what(std::current_exception()));
      throw;
    }
    return true;
  });
  flush_destroyed();
}

// ---------------------------------------------------------------- routines

RoutineId Engine::start_routine(Component& c, Routine routine) {
  if (!routine) return {};
  // A disabled component may start a routine; an inactive object or a component already torn down
  // may not. A refused start returns an empty id.
  if (!c.object().active_in_hierarchy_ || !resolve_component(c.id_)) {
    log_.error("A routine cannot start on '" + c.object().path() + "': the scene object is inactive.");
    return {};
  }
  return routines_.start(c.id_, std::move(routine));
}

void Engine::stop_routine(RoutineId id) {
  routines_.stop(id);
}

void Engine::stop_routines_of(const Component& c) {
  routines_.stop_owned_by(c.id_);
}

void Engine::report_routine_error(SlotId owner, RoutineId id, const std::exception_ptr& error) {
  // The owner may be gone by the time the error arrives, so the message can do without it.
  const Component* c = resolve_component(owner);
  log_.error("Routine " + std::to_string(id.value) + " of " +
             (c ? type_name(*c) + " on '" + c->object().path() + "'" : std::string("a destroyed component")) +
             " stopped: " + what(error));
}

void Engine::run_routines() {
  routines_.run_frame();
  flush_destroyed();
}

void Engine::run_fixed_step_routines() {
  routines_.run_fixed_step();
  flush_destroyed();
}

std::string Engine::type_name(const Component& c) {
  return c.type_ ? c.type_->name : std::string("(unregistered component)");
}

std::string Engine::what(const std::exception_ptr& error) {
  try {
    // An `exception_ptr` cannot be read directly, so it is thrown again to reach its message.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception that is not a std::exception";
  }
}

// ---------------------------------------------------------------- scenes

void Engine::enter_new_scene() {
  for (SceneObject* r : std::vector<SceneObject*>(roots_))
    if (r->scene_ != kPersistentScene) destroy(*r);
  flush_destroyed();
  // Changed after the old objects' hooks have run, so root objects created from now on carry the
  // new id.
  active_scene_id_ = next_scene_id_++;
}

// ---------------------------------------------------------------- application

void Engine::deliver_to_live(const std::function<void(Component&)>& fn) {
  // Ids are gathered before any hook runs, and `live_` is checked again at delivery: a component
  // that an earlier hook disabled or destroyed is passed over.
  std::vector<SlotId> ids;
  for (Component* c : all_components())
    if (c->live_) ids.push_back(c->id_);
  for (SlotId id : ids)
    if (Component* c = resolve_component(id); c && c->live_) fn(*c);
  flush_destroyed();
}

void Engine::application_pause(bool paused) {
  // Set before delivery, so a component enabled by one of the hooks is refreshed against the new
  // state.
  application_paused_ = paused;
  deliver_to_live([paused](Component& c) {
    // A component that heard the pause and is disabled at the resume keeps this flag, and
    // `refresh` delivers the resume when it is next enabled.
    c.owes_resume_ = paused;
    c.on_application_pause(paused);
  });
}

void Engine::application_quit() {
  deliver_to_live([](Component& c) { c.on_application_quit(); });
}

}  // namespace stv
