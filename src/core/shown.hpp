// Showing and hiding objects that a component references; an empty reference is skipped.
#pragma once

#include "platform/engine/handle.hpp"
#include "platform/engine/scene_object.hpp"

inline void set_shown(const stv::Ref<stv::SceneObject>& object, bool shown) {
  if (stv::SceneObject* o = object.get()) o->set_active(shown);
}
inline void show(const stv::Ref<stv::SceneObject>& object) {
  set_shown(object, true);
}
inline void hide(const stv::Ref<stv::SceneObject>& object) {
  set_shown(object, false);
}
