// The base of every behaviour. See engine.hpp for the lifecycle order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/detail/pool.hpp"
#include "platform/engine/handle.hpp"
#include "platform/engine/registry.hpp"
#include "platform/engine/routine.hpp"

namespace stv {

class Engine;
class SceneObject;
class Transform;
class Collider;
struct Collision;
class Collider2D;
struct Collision2D;
struct PointerEvent {
  int pointer = 0;
};

enum HookMask : uint8_t {
  kHookUpdate = 1,
  kHookFixedUpdate = 2,
  kHookLateUpdate = 4,
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  static void* operator new(std::size_t size) { return pool::allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { pool::release(p, size); }

  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixed_update() {}
  virtual void late_update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}
  virtual void on_trigger_enter(Collider&) {}
  virtual void on_trigger_stay(Collider&) {}
  virtual void on_trigger_exit(Collider&) {}
  virtual void on_collision_enter(const Collision&) {}
  virtual void on_trigger_enter_2d(Collider2D&) {}
  virtual void on_collision_enter_2d(const Collision2D&) {}
  virtual void on_application_pause(bool /*paused*/) {}
  virtual void on_application_quit() {}
  virtual void on_pointer_down(const PointerEvent&) {}
  virtual void on_pointer_up(const PointerEvent&) {}
  virtual void on_pointer_click(const PointerEvent&) {}

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  const std::string& name() const;
  Engine& engine() const;
  SlotId slot_id() const { return id_; }
  uint32_t handle_engine() const;
  // The registered type, or null for a type that was never registered.
  const TypeInfo* type() const { return type_; }

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Enabled and its object active in the hierarchy (on_enable has run and on_disable has not).
  bool is_active_and_enabled() const { return live_; }

  template <class T>
  T* get_component() const;
  template <class T>
  T* get_component_in_parent() const;
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const;

  // Timed invocations of a registered operation, on scaled time. They keep running while this component
  // is disabled or inactive, and are dropped when it is destroyed. Game code names the operation by its
  // member function (`invoke(&Door::Close, 2.0)`), resolved through the registry at the call; the forms
  // taking a name serve scripts and content.
  template <class T>
  void invoke(void (T::*op)(), double delay) {
    invoke_op(typed_op(op), delay, -1);
  }
  template <class T>
  void invoke_repeating(void (T::*op)(), double delay, double period) {
    invoke_op(typed_op(op), delay, period);
  }
  template <class T>
  void cancel_invoke(void (T::*op)()) {
    cancel_op(typed_op(op));
  }
  template <class T>
  bool is_invoking(void (T::*op)()) const {
    return invoking_op(typed_op(op));
  }
  void invoke(std::string_view op, double delay);
  void invoke_repeating(std::string_view op, double delay, double period);
  void cancel_invoke(std::string_view op);
  void cancel_invoke();
  bool is_invoking(std::string_view op) const;
  bool is_invoking() const;

  // Routines stop when the object is deactivated or destroyed, not when the component is disabled.
  RoutineId start_routine(Routine routine);
  void stop_routine(RoutineId id);
  void stop_all_routines();

 private:
  friend class Engine;
  friend class SceneObject;

  // The registered operation of this component's type (or a base) that calls `op`; null when none does.
  template <class T>
  const OpInfo* typed_op(void (T::*op)()) const {
    static_assert(std::is_base_of_v<Component, T>, "invoke names an operation of a component");
    return type_ ? type_->find_op(op) : nullptr;
  }
  void invoke_op(const OpInfo* op, double delay, double period);
  void cancel_op(const OpInfo* op);
  bool invoking_op(const OpInfo* op) const;

  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  SlotId id_;
  bool enabled_ = true;
  bool live_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool start_pending_ = false;
  bool destroy_pending_ = false;
  bool owes_resume_ = false;  // heard the application's pause and not yet its resume
  uint8_t hooks_ = 0;
};

// Which per-frame hooks T overrides, found at compile time from the type of &T::hook.
template <class T>
constexpr uint8_t hooks_of() {
  uint8_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::fixed_update), void (Component::*)()>) m |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::late_update), void (Component::*)()>) m |= kHookLateUpdate;
  return m;
}

}  // namespace stv

// The object model is one unit: the templates above need SceneObject complete.
#include "platform/engine/scene_object.hpp"  // IWYU pragma: export
