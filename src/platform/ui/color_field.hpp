// Colours are inspected as text: registry values have no colour kind.
#pragma once

#include <string>

#include "platform/engine/math.hpp"
#include "platform/engine/registry.hpp"

namespace stv {

// "r g b a", each channel as a short decimal.
std::string color_text(Color c);

// A read-only "color" field over a Color member.
template <class T>
void add_color_field(TypeBuilder<T>& t, Color T::*member) {
  t.template property<std::string>("color", [member](const T& w) { return color_text(w.*member); });
}

}  // namespace stv
