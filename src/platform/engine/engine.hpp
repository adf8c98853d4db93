// The engine: owns scene objects, runs their lifecycle and the frame loop, and holds the services.
//
// Lifecycle, for each component:
//   awake       once, when its object is first active in the hierarchy (at creation when created active;
//               inside begin_build()/end_build(), after the whole batch is built and wired)
//   on_enable   after awake, and whenever it becomes enabled and active again
//   start       once, at the start of the first frame after it became enabled and active
//   update / fixed_update / late_update   every frame / physics step, once started, while enabled and active
//   on_disable  when the component is disabled or its object (or a parent) deactivated; deactivation also
//               stops the object's routines, disabling a component does not
//   on_destroy  after on_disable, when a destruction takes effect at the end of the current phase
//               (children before parents)
// Objects and components created during a phase join the per-frame lists from the next phase on.
//
// Frame: the real clock and Outside systems; then, unless the game waits: FrameStart systems; game time;
// pending starts; fixed steps (fixed_update, FixedStep systems, fixed-step routines); Input systems;
// update; routines; invocations; late_update; scene loads; and always FrameEnd systems. Deferred
// destructions take effect after every phase.
//
// The game waits while it is not in front (in the background, or behind a full-screen advert): then a
// frame only advances the real clock and runs the Outside and FrameEnd systems, as a phone runs no game
// frame then. Game time stands still; what falls due on the real clock meanwhile runs in the first frame
// back. A wait that begins in the FrameStart systems ends that frame there, before its game time.
//
// Pause and resume: a component that heard the pause and is disabled when the resume comes hears the
// resume right after its next on_enable (unless the application has paused again by then).
//
// An exception escaping a hook, an operation or a routine leaves frame() to its caller, and the engine
// is ready for the next frame. One escaping a timed invocation or a routine is first logged with the
// component and the operation or routine; the routine ends, with the routines waiting on it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.hpp"
#include "platform/engine/invocation_queue.hpp"
#include "platform/engine/log.hpp"
#include "platform/engine/random.hpp"
#include "platform/engine/registration.hpp"
#include "platform/engine/routine_scheduler.hpp"
#include "platform/engine/scene_object.hpp"
#include "platform/engine/time.hpp"

namespace stv {

// Outside systems model the world outside the game (an advert on screen) and run in every frame, also
// while the game waits.
enum class Phase { Outside, FrameStart, FixedStep, Input, FrameEnd };

class SceneList;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this game state; components and handles reach it through here.
  static Engine& current() {
    if (!current_) no_current_engine();
    return *current_;
  }
  static Engine* current_or_null() { return current_; }

  // ---- objects
  SceneObject& create_object(std::string name, SceneObject* parent = nullptr);
  // Deferred to the end of the current phase (or of the next phase when called between frames).
  void destroy(SceneObject& object);
  void destroy(Component& component);
  // Runs pending destructions now (also done after every phase).
  void flush_destroyed();
  // Marks the object's root to survive scene loads.
  void dont_destroy_on_load(SceneObject& object);

  // Objects created between begin_build and end_build wake up together at end_build, so a builder
  // can wire fields before any awake runs. Nests.
  void begin_build();
  void end_build();

  const std::vector<SceneObject*>& roots() const { return roots_; }
  // Every live object, roots first then children, depth first in order.
  std::vector<SceneObject*> objects_in_hierarchy_order() const;
  // First object with this name that is active in the hierarchy.
  SceneObject* find(std::string_view name) const;
  // Every object with this name, active or not.
  std::vector<SceneObject*> find_all(std::string_view name) const;

  template <class T>
  T* find_object_of_type(bool include_inactive = false) const {
    for (const auto& s : component_slots_)
      if (s.ptr && !s.ptr->destroy_pending_ && (include_inactive || s.ptr->object().active_in_hierarchy()))
        if (T* t = dynamic_cast<T*>(s.ptr)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> find_objects_of_type(bool include_inactive = false) const {
    std::vector<T*> out;
    for (const auto& s : component_slots_)
      if (s.ptr && !s.ptr->destroy_pending_ && (include_inactive || s.ptr->object().active_in_hierarchy()))
        if (T* t = dynamic_cast<T*>(s.ptr)) out.push_back(t);
    return out;
  }
  // Live components in creation order.
  std::vector<Component*> all_components() const;

  // ---- frame loop
  void frame(float dt_real);
  bool in_frame() const { return in_frame_; }
  // Runs `fn` in every frame's `phase` until the registration ends (see registration.hpp).
  [[nodiscard]] Registration add_system(Phase phase, std::function<void()> fn);

  // Time is read-only; set_time_scale is the one writer of the game's scale. A value that is not a
  // finite number of at least 0 is refused with an error line and the scale stays as it was.
  const Time& time() const { return time_; }
  bool set_time_scale(float scale);
  // A named hold stops the clock on top of the game's scale, until its owner releases that name;
  // holding or releasing a name twice changes nothing.
  void hold_time(std::string_view name);
  void release_time(std::string_view name);
  Log& log() { return log_; }
  Random& random() { return random_; }

  // A service of type S, made on first use with S(Engine&) or S(). Services outlive every object.
  // Looked up by a small index per service type, so hot paths can ask every frame. An abstract S is
  // made as the class provide<S, Impl>() named for it; asking for one that was not provided is fatal.
  template <class S>
  S& service() {
    if (S* found = find_service<S>()) return *found;
    if constexpr (std::is_abstract_v<S>) {
      return *static_cast<S*>(make_provided(service_index<S>(), typeid(S)));
    } else {
      return make_service<S>();
    }
  }
  template <class S>
  S* find_service() const {
    const size_t index = service_index<S>();
    return index < service_slots_.size() ? static_cast<S*>(service_slots_[index]) : nullptr;
  }
  // `Impl` serves the abstract service `Interface`: made on the first ask for either type, and the same
  // object under both. Where the game state is put together chooses; the game asks for `Interface`.
  template <class Interface, class Impl>
  void provide() {
    static_assert(std::is_base_of_v<Interface, Impl> && !std::is_abstract_v<Impl>);
    set_provider(service_index<Interface>(),
                 [](Engine& e) -> void* { return static_cast<Interface*>(&e.service<Impl>()); });
  }

  // ---- scenes: the registered scenes and the loads between them, in platform/engine/scenes.hpp
  SceneList& scenes() { return *scenes_; }
  const SceneList& scenes() const { return *scenes_; }
  // Objects record the scene they were made in; each switch makes a new one.
  int active_scene_id() const { return active_scene_id_; }

  // ---- application events, delivered to every enabled and active component
  void application_pause(bool paused);
  void application_quit();
  // Set by the application while the game is not in front: no game frame runs (see the top).
  void set_game_waiting(bool waiting) { game_waiting_ = waiting; }
  bool game_waiting() const { return game_waiting_; }

  size_t pending_invocations() const { return invocations_.size(); }
  size_t running_routines() const { return routines_.size(); }

  SceneObject* resolve_object(SlotId id) const {
    return id.slot < object_slots_.size() && object_slots_[id.slot].generation == id.generation
               ? object_slots_[id.slot].ptr
               : nullptr;
  }
  // This engine's place among the live engines, which its handles carry (see handle.hpp).
  uint32_t handle_index() const { return handle_index_; }

  Component* resolve_component(SlotId id) const {
    return id.slot < component_slots_.size() && component_slots_[id.slot].generation == id.generation
               ? component_slots_[id.slot].ptr
               : nullptr;
  }

 private:
  // ---- used by Component and SceneObject
  friend class Component;
  friend class SceneObject;
  friend class SceneList;
  void invoke(Component& c, std::string_view op, double delay, double period);
  void invoke(Component& c, const OpInfo& op, double delay, double period);
  void cancel_invoke(Component& c, std::string_view op, bool all);
  void cancel_invoke(Component& c, const OpInfo& op);
  bool is_invoking(const Component& c, std::string_view op, bool any) const;
  bool is_invoking(const Component& c, const OpInfo& op) const;
  RoutineId start_routine(Component& c, Routine routine);
  void stop_routine(RoutineId id);
  void stop_routines_of(const Component& c);
  void set_component_enabled(Component& c, bool on);
  void set_object_active(SceneObject& o, bool active);
  void reparent(SceneObject& o, SceneObject* parent);
  void attach(Component& c);
  void remove_system(uint64_t id);

  template <class T>
  struct Slot {
    T* ptr = nullptr;
    uint32_t generation = 0;
  };
  using ServicePtr = std::unique_ptr<void, void (*)(void*)>;

  static Engine* current_;
  [[noreturn]] static void no_current_engine();

  SlotId claim_object_slot(SceneObject* o);
  SlotId claim_component_slot(Component* c);
  void refresh(Component& c);
  void set_runnable(Component& c, bool on);
  void update_hierarchy_state(SceneObject& o);
  void deactivate_subtree(SceneObject& o, std::vector<Component*>& out);
  void activate_subtree(SceneObject& o, std::vector<Component*>& out);
  void teardown(SceneObject& o);
  void teardown(Component& c);
  void run_starts();
  template <int Which>
  void run_list();
  void compact_lists();
  void run_systems(Phase phase);
  void run_routines();
  void run_fixed_step_routines();
  void run_invocations();
  void report_routine_error(SlotId owner, RoutineId id, const std::exception_ptr& error);
  static std::string type_name(const Component& c);
  static std::string what(const std::exception_ptr& error);
  // Destroys the objects of the scene that ends (not the persistent ones) and starts a new scene id.
  void enter_new_scene();
  void deliver_to_live(const std::function<void(Component&)>& fn);
  void game_frame(float dt_real);

  uint32_t handle_index_;
  Time time_;
  Log log_;
  Random random_;
  double accumulator_ = 0;
  bool in_frame_ = false;
  bool game_waiting_ = false;
  bool application_paused_ = false;

  std::vector<Slot<SceneObject>> object_slots_;
  std::vector<uint32_t> free_object_slots_;
  std::vector<Slot<Component>> component_slots_;
  std::vector<uint32_t> free_component_slots_;
  std::vector<SceneObject*> roots_;
  std::vector<SlotId> destroy_queue_objects_;
  std::vector<SlotId> destroy_queue_components_;
  int build_depth_ = 0;
  std::vector<SlotId> built_components_;

  std::vector<Component*> lists_[3];
  // Position of each component (by slot) in the three lists; kept here to keep Component small.
  std::vector<std::array<uint32_t, 3>> list_index_;
  bool lists_dirty_[3] = {false, false, false};
  std::vector<SlotId> pending_starts_;

  InvocationQueue invocations_;
  RoutineScheduler routines_;

  struct System {
    uint64_t id;  // unique in the process, so an old engine's registration never names a new one's system
    Phase phase;
    std::function<void()> fn;
    bool removed = false;
  };
  std::vector<std::unique_ptr<System>> systems_;
  int systems_running_ = 0;

  std::unordered_map<std::type_index, ServicePtr> services_;
  std::vector<std::pair<std::type_index, size_t>> service_order_;
  std::vector<void*> service_slots_;    // by service_index; null for a service not made (or gone)
  using Provider = void* (*)(Engine&);  // makes the implementation, returns it as the interface
  std::vector<Provider> providers_;     // by the interface's service_index
  template <class S>
  S& make_service() {
    S* made;
    if constexpr (std::is_constructible_v<S, Engine&>)
      made = new S(*this);
    else
      made = new S();
    add_service(typeid(S), service_index<S>(), ServicePtr(made, [](void* p) { delete static_cast<S*>(p); }));
    return *made;
  }
  void add_service(std::type_index type, size_t index, ServicePtr service);
  void set_provider(size_t index, Provider provider);
  void* make_provided(size_t index, std::type_index type);
  template <class S>
  static size_t service_index() {
    static const size_t index = next_service_index();
    return index;
  }
  static size_t next_service_index();

  std::unique_ptr<SceneList> scenes_;
  int active_scene_id_ = 0;
  int next_scene_id_ = 1;
};

}  // namespace stv
