// The values that registered fields and operations exchange with scripts, scenes and the console.
#pragma once

#include <string>
#include <variant>

#include "platform/engine/math.hpp"

namespace stv {

enum class ValueKind { None, Bool, Int, Float, String, Vec3 };

using Value = std::variant<std::monostate, bool, int, float, std::string, Vec3>;

inline ValueKind kind_of(const Value& v) {
  return static_cast<ValueKind>(v.index());
}
const char* kind_name(ValueKind kind);
// Human-readable form: true, 12, 0.5, "text", (1, 2, 3).
std::string to_display(const Value& v);

template <class T>
constexpr ValueKind kind_for() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, bool>)
    return ValueKind::Bool;
  else if constexpr (std::is_same_v<U, int>)
    return ValueKind::Int;
  else if constexpr (std::is_same_v<U, float>)
    return ValueKind::Float;
  else if constexpr (std::is_same_v<U, std::string>)
    return ValueKind::String;
  else if constexpr (std::is_same_v<U, Vec3>)
    return ValueKind::Vec3;
  else
    static_assert(sizeof(U) == 0, "not a registrable value type");
}

}  // namespace stv
