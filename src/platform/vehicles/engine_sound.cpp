/*
 * Maps the vehicle's road speed linearly to audio pitch every frame, and does nothing without a
 * source or a vehicle.
 */
#include "platform/vehicles/engine_sound.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/engine/math.hpp"
#include "platform/engine/scene_object.hpp"
#include "platform/vehicles/vehicle_controller.hpp"

namespace stv {

void EngineSound::update() {
  AudioSource* source = get_component<AudioSource>();
  VehicleController* car = vehicle();
  if (!source || !car) return;
  // Half the top speed gives 0.5, a pitch of 1.5 with the defaults; a zero max_speed counts as
  // rest.
  const float revs = car->max_speed > 0 ? clamp01(car->speed() / car->max_speed) : 0.0f;
  source->set_pitch(lerpf(idle_pitch, top_pitch, revs));
}

void EngineSound::describe(TypeBuilder<EngineSound>& t) {
  t.field("idle_pitch", &EngineSound::idle_pitch).field("top_pitch", &EngineSound::top_pitch);
}

}  // namespace stv
