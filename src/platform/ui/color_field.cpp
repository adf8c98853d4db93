/*
 * Formats a colour for inspection; channels 1, 0.5, 0, 1 read "1 0.5 0 1".
 */
#include "platform/ui/color_field.hpp"

#include <cstdio>

namespace stv {

std::string color_text(Color c) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%g %g %g %g", static_cast<double>(c.r), static_cast<double>(c.g),
                static_cast<double>(c.b), static_cast<double>(c.a));
  return buf;
}

}  // namespace stv
