// An on/off switch; a taken click flips it. Changes are announced with the new state.
#pragma once

#include "platform/engine/component.hpp"
#include "platform/engine/event_list.hpp"

namespace stv {

class Toggle : public Component {
 public:
  bool interactable = true;
  EventList on_value_changed;

  bool is_on() const { return is_on_; }
  void set_is_on(bool on);
  void set_is_on_without_notify(bool on) { is_on_ = on; }

  void on_pointer_click(const PointerEvent&) override;

  static void describe(TypeBuilder<Toggle>& t);

 private:
  bool is_on_ = true;
};

}  // namespace stv
