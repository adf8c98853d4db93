// A callback bound to a member function of a component through a handle: once the component is gone,
// calling it does nothing. Converts to std::function; `owner()` names the component for lists that
// drop a gone subscriber's entries.
#pragma once

#include <type_traits>
#include <utility>

#include "platform/engine/handle.hpp"

namespace stv {

template <class T, class C, class... Args>
class WeakCallback {
 public:
  WeakCallback(T& target, void (C::*op)(Args...)) : target_(target), op_(op) {}

  void operator()(Args... args) const {
    if (T* t = target_.get()) (t->*op_)(std::forward<Args>(args)...);
  }
  SlotId owner() const { return target_.id(); }
  bool alive() const { return static_cast<bool>(target_); }

 private:
  Ref<T> target_;
  void (C::*op_)(Args...);
};

// `weak_callback(*this, &Door::Close)`; the member function may be declared in a base of T.
template <class T, class C, class... Args>
requires std::is_base_of_v<C, T> WeakCallback<T, C, Args...> weak_callback(T& target,
                                                                           void (C::*op)(Args...)) {
  return {target, op};
}

}  // namespace stv
