// Registers the audio component types with the type registry.
#pragma once

namespace stv {

void register_audio_types();

}  // namespace stv
