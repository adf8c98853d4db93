// A breakable roadside pole: it stands still until the player's vehicle hits it, then shows its effect
// and is gone 5 s later.
#pragma once

#include "platform/engine/engine.hpp"

namespace stv {
class RigidBody;
}

class PoleDestroy : public stv::Component {
 public:
  static constexpr double kRemoveAfter = 5;

  stv::Ref<stv::RigidBody> body;
  stv::Ref<stv::SceneObject> particleEffect;
  float particleDuration = 2;

  void awake() override;
  void on_collision_enter(const stv::Collision& collision) override;

  void DisableParticleEffect();
  void DestroyObject();

  static void describe(stv::TypeBuilder<PoleDestroy>& t);
};
