// Camera shake on the chase camera: stress raises a trauma level that shakes the camera's local pose with
// Perlin noise and wears off with game time.
#pragma once

#include "platform/engine/component.hpp"
#include "platform/engine/math.hpp"

class StressReceiver : public stv::Component {
 public:
  float _trauma = 0;
  stv::Vec3 _lastPosition;
  stv::Vec3 _lastRotation;
  float TraumaExponent = 1;
  stv::Vec3 MaximumAngularShake{5, 5, 5};
  stv::Vec3 MaximumTranslationShake{0.75f, 0.75f, 0.75f};

  void InduceStress(float stress);

  void update() override;

  static void describe(stv::TypeBuilder<StressReceiver>& t);
};
