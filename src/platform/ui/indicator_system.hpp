// The HUD's on-screen indicator system: markers follow the player's transform as seen from the player's
// camera. The game tells it which camera and which transform stand for the player (the driver or the
// walking character); a front end draws the markers from them.
#pragma once

#include "platform/engine/component.hpp"

namespace stv {

class IndicatorSystem : public Component {
 public:
  Ref<SceneObject> player_camera;
  Ref<SceneObject> player_transform;

  void set_player(const Ref<SceneObject>& camera, const Ref<SceneObject>& transform) {
    player_camera = camera;
    player_transform = transform;
  }

  static void describe(TypeBuilder<IndicatorSystem>& t);
};

}  // namespace stv
