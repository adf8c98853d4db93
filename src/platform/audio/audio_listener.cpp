/*
 * Advances the audio clock at each frame's start by unscaled time unless paused, and keeps the
 * master volume within range.
 */
#include "platform/audio/audio_listener.hpp"

#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/engine/math.hpp"

namespace stv {

AudioListener::AudioListener(Engine& engine)
    : engine_(engine), system_(engine.add_system(Phase::FrameStart, [this] {
        if (!paused_) clock_ += engine_.time().unscaled_delta_time;
      })) {}

void AudioListener::set_volume(float v) {
  if (!std::isnan(v)) volume_ = clamp01(v);
}

}  // namespace stv
