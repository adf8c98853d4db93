// Fields and operations of TARGET.MEMBER, reached only through the type registry (and SaveData's own
// table of properties and indexes).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/engine.hpp"
#include "platform/engine/value.hpp"
#include "scenario/script.hpp"

namespace scenario {

struct FieldAccess {
  std::string name;  // as written: GameController.LevelTime
  stv::ValueKind kind;
  std::function<stv::Value()> get;
  std::function<void(const stv::Value&)> set;  // empty for a read-only field
};

FieldAccess resolve_field(stv::Engine& engine, const MemberName& member);
void call_operation(stv::Engine& engine, const MemberName& member, const std::optional<stv::Value>& argument);

// A script value in the kind a field or operation takes: an integer widens to a number, nothing else
// converts.
stv::Value convert_value(const stv::Value& value, stv::ValueKind kind, const std::string& what);
// "the integer 5", "the number 0.5", "true", "the text \"x\"".
std::string describe_literal(const stv::Value& value);

}  // namespace scenario
