/*
 * Ties the name "AudioSource" to its component class in the engine's shared registry.
 */
#include "platform/audio/audio_types.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/engine/registry.hpp"
#include "platform/engine/scene_object.hpp"

namespace stv {

void register_audio_types() {
  registry().add<AudioSource>("AudioSource");
}

}  // namespace stv
