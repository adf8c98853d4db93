/*
 * Shakes the transform it sits on by adding a noise offset that is taken back a frame later.
 * InduceStress raises _trauma; update turns it into a shake strength, moves the pose by the
 * difference between the new and the last offset, and lets the trauma run down. _lastPosition and
 * _lastRotation hold the offset now contained in the pose, so they must change together with it.
 */
#include "vehicle/stress_receiver.hpp"

#include <cmath>

#include "core/accessibility.hpp"
#include "core/save_keys.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/noise.hpp"

namespace {
constexpr float kNoiseSpeed = 25.0f;

// 2 n - 1 for the noise of three seeds from `first`, at this moment.
stv::Vec3 noise3(int first, float t) {
  // Maps noise of 0 to 1 onto -1 to 1, so 0.5 means no movement and 0.75 half the maximum.
  auto n = [t](int seed) { return 2 * stv::perlin_noise(static_cast<float>(seed), kNoiseSpeed * t) - 1; };
  return {n(first), n(first + 1), n(first + 2)};
}
}  // namespace

void StressReceiver::InduceStress(float stress) {
  // Stress adds up but stops at 1: 0.9 plus 0.2 gives 1.
  _trauma = stv::clamp01(_trauma + stress);
}

void StressReceiver::update() {
  stv::Transform& t = transform();
  // The player may ask for less: the trauma and its decay stay, only the movement is smaller.
  const float shake = std::pow(_trauma, TraumaExponent) *
                      (SaveKeys::ReducedShake.get() != 0 ? Accessibility::kReducedShake : 1.0f);
  // Needs a TraumaExponent above 0: with 0, pow gives 1 even without trauma and the shake would
  // not end.
  if (shake > 0) {
    const float now = static_cast<float>(engine().time().time);
    const stv::Vec3 p = scale(MaximumTranslationShake, noise3(0, now)) * shake;
    const stv::Vec3 a = scale(MaximumAngularShake, noise3(3, now)) * shake;
    // Only the difference is added, so movement from elsewhere survives: a last offset of 0.1 and
    // a new one of 0.3 move the pose by 0.2.
    t.set_local_position(t.local_position() + p - _lastPosition);
    t.set_local_euler_angles(t.local_euler_angles() + a - _lastRotation);
    _lastPosition = p;
    _lastRotation = a;
    // Falls by 1 per second, so a stress of 0.2 lasts about 0.2 s.
    _trauma = stv::clamp01(_trauma - engine().time().delta_time);
  } else if (_lastPosition.sqr_magnitude() >= 1e-10f || _lastRotation.sqr_magnitude() >= 1e-10f) {
    t.set_local_position(t.local_position() - _lastPosition);
    t.set_local_euler_angles(t.local_euler_angles() - _lastRotation);
    _lastPosition = {};
    _lastRotation = {};
  }
}

void StressReceiver::describe(stv::TypeBuilder<StressReceiver>& t) {
  t.field("_trauma", &StressReceiver::_trauma)
      .field("_lastPosition", &StressReceiver::_lastPosition)
      .field("_lastRotation", &StressReceiver::_lastRotation)
      .field("TraumaExponent", &StressReceiver::TraumaExponent)
      .field("MaximumAngularShake", &StressReceiver::MaximumAngularShake)
      .field("MaximumTranslationShake", &StressReceiver::MaximumTranslationShake)
      .op("InduceStress", &StressReceiver::InduceStress);
}
