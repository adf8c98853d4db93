// Desktop only: with left Alt held, the right mouse button picks a physics object up under the pointer and
// carries it at its depth; the axes turn it while Alt is held. On a phone nothing triggers it.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/engine/single.hpp"

namespace stv {
class Camera;
class RigidBody;
}  // namespace stv

class Nl_DragObject : public stv::Component {
 public:
  static constexpr int kButton = 1;
  static constexpr float kTurnRate = 100;  // degrees per second at full axis

  struct Statics {
    stv::Ref<stv::Camera> Cam;
  };
  static stv::Ref<stv::Camera>& Cam() { return stv::per_game_state<Statics>().Cam; }

  stv::Ref<stv::RigidBody> rigidboy;
  float distanceZ = 0;
  bool isTaken = false;
  stv::Vec3 offset;

  void start() override;
  void update() override;

  static void describe(stv::TypeBuilder<Nl_DragObject>& t);

 private:
  // The camera to drag with: `Cam`, else the main camera; null when there is neither.
  stv::Camera* camera() const;
  bool pointer_over(const stv::Camera& cam) const;
  stv::Vec3 point_under_mouse(const stv::Camera& cam, float depth) const;
  void take(const stv::Camera& cam, stv::RigidBody& body);
};
