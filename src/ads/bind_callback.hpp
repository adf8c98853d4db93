// A callback bound to an operation of a component; it does nothing once the component is gone.
#pragma once

#include <functional>

#include "platform/engine/handle.hpp"

template <class T>
std::function<void()> bind_callback(T& target, void (T::*op)()) {
  return [ref = stv::Ref<T>(target), op] {
    if (T* t = ref.get()) (t->*op)();
  };
}
