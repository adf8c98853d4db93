// A push button. A tap reaches its click listeners through the Pointer, after the pointer events.
#pragma once

#include "platform/engine/component.hpp"
#include "platform/engine/event_list.hpp"
#include "platform/ui/selectable.hpp"

namespace stv {

class Button : public Component {
 public:
  bool interactable = true;
  EventList on_click;

  ClickRefusal click_refusal() const { return selectable_refusal(*this, interactable); }

  static void describe(TypeBuilder<Button>& t);
};

}  // namespace stv
