// Reading and writing components' registered fields by name, as an inspector does: every field of a
// component's type and of its registered bases, and a write that checks what it is given first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/handle.hpp"
#include "platform/engine/value.hpp"

namespace stv {

class Component;
class SceneObject;

struct FieldRow {
  std::string name;
  ValueKind kind;
  Value value;
  bool writable;
};

struct ComponentRows {
  Ref<Component> component;
  std::string type;  // the registered name; empty for a type that was never registered
  std::vector<FieldRow> fields;
};

// The object's components in order, each with its fields: its own type's first, then each base's (a name
// its type declares again is listed once, as the type has it).
std::vector<ComponentRows> inspect(const SceneObject& object);

// Why `value` cannot go into the named field: no such field, read-only, another kind, or a number that is
// not finite; empty when it can, with an integer for a number widened in place.
std::string check_field_write(const Component& component, std::string_view field, Value& value);
// Checks, then writes; empty on success, otherwise why it was refused.
std::string write_field(Component& component, std::string_view field, const Value& value);

}  // namespace stv
