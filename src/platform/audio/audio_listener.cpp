/*
 * Advances the audio clock from a frame-start system, which the destructor must remove because its
 * callback captures this object.
 */
#include "platform/audio/audio_listener.hpp"

#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/engine/math.hpp"

namespace stv {

AudioListener::AudioListener(Engine& engine)
    : engine_(engine), system_id_(engine.add_system(Phase::FrameStart, [this] {
        if (!paused_) clock_ += engine_.time().unscaled_delta_time;
      })) {}

AudioListener::~AudioListener() {
  engine_.remove_system(system_id_);
}

void AudioListener::set_volume(float v) {
  if (!std::isnan(v)) volume_ = clamp01(v);
}

}  // namespace stv
