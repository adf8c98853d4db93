/*
 * Registers the interactable flag for inspection; the click listeners are not registered.
 */
#include "platform/ui/button.hpp"

namespace stv {

void Button::describe(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable);
}

}  // namespace stv
