/*
 * Flips the switch and announces it; clicks go through the same setter as code, so both notify
 * alike.
 */
#include "platform/ui/toggle.hpp"

#include "platform/ui/selectable.hpp"

namespace stv {

void Toggle::set_is_on(bool on) {
  // Setting the present state again is silent, so a listener that writes it back starts no loop.
  if (on == is_on_) return;
  is_on_ = on;
  on_value_changed.invoke(is_on_);
}

void Toggle::on_pointer_click(const PointerEvent&) {
  if (selectable_refusal(*this, interactable) == ClickRefusal::None) set_is_on(!is_on_);
}

void Toggle::describe(TypeBuilder<Toggle>& t) {
  t.property("is_on", &Toggle::is_on, &Toggle::set_is_on).field("interactable", &Toggle::interactable);
}

}  // namespace stv
