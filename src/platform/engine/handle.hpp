// Weak handles: the engine that made the target, a slot index and a generation. A handle resolves in
// its own engine only, so two game states side by side do not see each other's objects; a handle to a
// destroyed object or component, or one that outlived its engine, reads empty. Dereferencing an empty or
// dead handle stops the process in debug and sanitizer builds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#if !defined(NDEBUG) || defined(STV_SANITIZE)
#define STV_CHECKED_HANDLES 1
#endif

namespace stv {

class SceneObject;
class Component;

struct SlotId {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0 never names a live slot
  friend bool operator==(SlotId, SlotId) = default;
};

namespace detail {
// `engine` is the maker's place among the live engines (Engine::handle_index); 0 names none.
SceneObject* resolve_object(uint32_t engine, SlotId id);
Component* resolve_component(uint32_t engine, SlotId id);
[[noreturn]] void dereferenced_dead_handle(bool is_object, uint32_t slot, uint32_t generation);
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) *this = Ref(*target);
  }
  Ref(T& target) : id_(target.slot_id()), engine_(target.handle_engine()) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : id_(other.id()), engine_(other.engine_index()) {}

  T* get() const {
    if (id_.generation == 0) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) {
      return detail::resolve_object(engine_, id_);
    } else {
      return static_cast<T*>(detail::resolve_component(engine_, id_));
    }
  }
  T* operator->() const { return live(); }
  T& operator*() const { return *live(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { id_ = {}; }

  SlotId id() const { return id_; }
  uint32_t engine_index() const { return engine_; }
  // Same target (or both empty), whether or not it still lives.
  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
  // Empty, or its target destroyed.
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  T* live() const {
    T* t = get();
#ifdef STV_CHECKED_HANDLES
    if (!t) detail::dereferenced_dead_handle(std::is_same_v<T, SceneObject>, id_.slot, id_.generation);
#endif
    return t;
  }

  SlotId id_;
  uint32_t engine_ = 0;
};

}  // namespace stv
