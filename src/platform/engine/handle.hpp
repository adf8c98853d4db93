// Weak handles: a slot index and a generation. A handle to a destroyed object or component reads empty.
// Dereferencing an empty or dead handle stops the process in debug and sanitizer builds.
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

namespace detail {
SceneObject* resolve_object(uint32_t slot, uint32_t generation);
Component* resolve_component(uint32_t slot, uint32_t generation);
[[noreturn]] void dereferenced_dead_handle(bool is_object, uint32_t slot, uint32_t generation);
}  // namespace detail

struct SlotId {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0 never names a live slot
  friend bool operator==(SlotId, SlotId) = default;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) id_ = target->slot_id();
  }
  Ref(T& target) : id_(target.slot_id()) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : id_(other.id()) {}

  T* get() const {
    if (id_.generation == 0) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) {
      return detail::resolve_object(id_.slot, id_.generation);
    } else {
      return static_cast<T*>(detail::resolve_component(id_.slot, id_.generation));
    }
  }
  T* operator->() const { return live(); }
  T& operator*() const { return *live(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { id_ = {}; }

  SlotId id() const { return id_; }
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
};

}  // namespace stv
