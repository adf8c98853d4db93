// Resolving the names of a script line in the running game: objects, registered types and components.
// A name that matches nothing, or more than one thing, fails the line with the candidates listed.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "scenario/script.hpp"

namespace scenario {

// The one object OBJECT names (active or not).
stv::SceneObject& resolve_object(stv::Engine& engine, const ObjectName& name);
// Every object OBJECT names; @player with no player vehicle names none. Unknown types still fail.
std::vector<stv::SceneObject*> match_objects(stv::Engine& engine, const ObjectName& name);

const stv::TypeInfo& resolve_type(const std::string& name);
// The component TARGET names; SaveData is not a component and is handled by the caller.
stv::Component& resolve_component(stv::Engine& engine, const TargetName& target);
// The components of `type` (or derived from it) on `object`.
std::vector<stv::Component*> components_of(const stv::SceneObject& object, const stv::TypeInfo& type);

std::string type_name(const stv::Component& component);

[[noreturn]] void cannot_run_for(const stv::SceneObject& object, const char* type, const char* what);

// The component of type T on the object, or a failure naming what the check needed.
template <class T>
T& require_component(stv::SceneObject& object, const char* type, const char* what) {
  T* c = object.get_component<T>();
  if (!c) cannot_run_for(object, type, what);
  return *c;
}

}  // namespace scenario
