// Binds a widget's pointer events to operations, as a scene binds a driving button's press and release.
#pragma once

#include "platform/engine/component.hpp"
#include "platform/engine/event_list.hpp"

namespace stv {

class EventTrigger : public Component {
 public:
  EventList pointer_down;
  EventList pointer_up;
  EventList pointer_click;

  void on_pointer_down(const PointerEvent&) override { pointer_down.invoke(); }
  void on_pointer_up(const PointerEvent&) override { pointer_up.invoke(); }
  void on_pointer_click(const PointerEvent&) override { pointer_click.invoke(); }

  // Its bindings live in the event lists; nothing to inspect.
  static void describe(TypeBuilder<EventTrigger>&) {}
};

}  // namespace stv
