/*
 * Describes a label's string and its colour, the latter through add_color_field.
 */
#include "platform/ui/text.hpp"

#include "platform/ui/color_field.hpp"

namespace stv {

void Text::describe(TypeBuilder<Text>& t) {
  t.field("text", &Text::text);
  add_color_field(t, &Text::color);
}

}  // namespace stv
