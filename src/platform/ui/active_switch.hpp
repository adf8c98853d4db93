// Scene wiring that shows or hides its own object: a button or event list bound to "SetActive"
// opens a panel or closes a dialog without game code of its own.
#pragma once

#include "platform/engine/component.hpp"
#include "platform/engine/scene_object.hpp"

namespace stv {

class ActiveSwitch : public Component {
 public:
  void SetActive(bool active) { object().set_active(active); }

  static void describe(TypeBuilder<ActiveSwitch>& t) { t.op("SetActive", &ActiveSwitch::SetActive); }
};

}  // namespace stv
