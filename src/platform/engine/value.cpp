/*
 * Names the kinds of registered values and formats the values as text for people to read.
 */
#include "platform/engine/value.hpp"

#include <cstdio>

namespace stv {

const char* kind_name(ValueKind kind) {
  switch (kind) {
    case ValueKind::None:
      return "nothing";
    case ValueKind::Bool:
      return "bool";
    case ValueKind::Int:
      return "int";
    case ValueKind::Float:
      return "float";
    case ValueKind::String:
      return "string";
    case ValueKind::Vec3:
      return "vector";
  }
  // Reached when no case matches, as for a variant left valueless by an exception, whose index is
  // npos.
  return "?";
}

static std::string format_float(float f) {
  char buf[32];
  // %g keeps six significant digits and drops trailing zeros: 0.5f gives 0.5, 1234567.0f gives
  // 1.23457e+06. The text therefore need not read back as the same float.
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
  return buf;
}

std::string to_display(const Value& v) {
  switch (kind_of(v)) {
    case ValueKind::None:
      return "(none)";
    case ValueKind::Bool:
      return std::get<bool>(v) ? "true" : "false";
    case ValueKind::Int:
      return std::to_string(std::get<int>(v));
    case ValueKind::Float:
      return format_float(std::get<float>(v));
    case ValueKind::String:
      return "\"" + std::get<std::string>(v) + "\"";
    case ValueKind::Vec3: {
      const Vec3& p = std::get<Vec3>(v);
      return "(" + format_float(p.x) + ", " + format_float(p.y) + ", " + format_float(p.z) + ")";
    }
  }
  return "?";
}

}  // namespace stv
