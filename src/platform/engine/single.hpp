// Per game state: the one instance of a component type that the others find (`SoundManager::instance()`,
// `GameController::instance`) and the other values a type shares within a game state. Each is kept by
// the engine (a service), so two game states in one process never share one, and an instance's handle
// reads empty once it is destroyed.
//
// Code that has an engine at hand passes it: `stv::single<SoundManager>(engine())`. The accessors whose
// names take no engine use the current game state's: `stv::single<SoundManager>()`,
// `stv::per_game_state<Statics>()`; this header is the one place the game reaches it.
#pragma once

#include <cstddef>

#include "platform/engine/engine.hpp"

namespace stv {

namespace detail {
template <class T>
struct SingleSlot {
  Ref<T> instance;
};
}  // namespace detail

template <class T>
Ref<T>& single(Engine& engine) {
  return engine.service<detail::SingleSlot<T>>().instance;
}
template <class T>
Ref<T>& single() {
  return single<T>(Engine::current());
}

template <class S>
S& per_game_state() {
  return Engine::current().service<S>();
}

// A static member that stands for single<T>() of the current game state, for an instance whose name is
// a field (`static inline stv::Single<GameController> instance;`).
template <class T>
class Single {
 public:
  T* get() const { return single<T>().get(); }
  T* operator->() const { return single<T>().operator->(); }
  T& operator*() const { return *single<T>(); }
  explicit operator bool() const { return get() != nullptr; }
  // Kept in the target's own game state.
  Single& operator=(T* target) {
    if (target)
      single<T>(target->engine()) = target;
    else
      reset();
    return *this;
  }
  void reset() { single<T>().reset(); }
};

}  // namespace stv
