/*
 * Describes the control's input as a field of its type.
 */
#include "platform/vehicles/touch_control.hpp"

namespace stv {

void TouchControl::describe(TypeBuilder<TouchControl>& t) {
  t.field("input", &TouchControl::input);
}

}  // namespace stv
