// Contact sparks: a collision of the vehicle with at least one contact point at kSparkSpeed or more
// throws sparks, while this component is active, and is passed to the game's particles hook.
#pragma once

#include "platform/engine/math.hpp"
#include "platform/vehicles/vehicle_component.hpp"

namespace stv {

constexpr float kSparkSpeed = 5.0f;

class CollisionParticles : public VehicleComponent {
 public:
  int sparks() const { return sparks_; }
  Vec3 last_spark_point() const { return last_spark_; }

  void start() override;
  void on_collision_enter(const Collision& collision) override;

  static void describe(TypeBuilder<CollisionParticles>& t);

 private:
  int sparks_ = 0;
  Vec3 last_spark_;
};

}  // namespace stv
