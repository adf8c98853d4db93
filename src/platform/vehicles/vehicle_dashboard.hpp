// The driving HUD's dashboard: keeps the NOS gauge image's fill at the player vehicle's NOS gauge.
#pragma once

#include "platform/engine/component.hpp"

namespace stv {

class Image;

class VehicleDashboard : public Component {
 public:
  Ref<Image> nos_gauge;

  void update() override;

  static void describe(TypeBuilder<VehicleDashboard>& t);
};

}  // namespace stv
