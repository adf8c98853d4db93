// Whether a clickable widget (button, toggle) takes a click, and why not.
#pragma once

#include "platform/engine/component.hpp"

namespace stv {

enum class ClickRefusal {
  None,                  // the click is taken
  Gone,                  // the object was destroyed before the click arrived
  NoButton,              // nothing on the object takes clicks
  Inactive,              // the object is not active in the hierarchy
  Disabled,              // the widget component is disabled
  NotInteractable,       // the widget's own interactable flag is off
  GroupNotInteractable,  // an enabled canvas group on the object or a parent is not interactable
};

const char* refusal_text(ClickRefusal r);

// The refusal for `widget`, whose own interactable flag is `interactable`.
ClickRefusal selectable_refusal(const Component& widget, bool interactable);

}  // namespace stv
