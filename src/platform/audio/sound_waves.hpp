// Generated sounds: the game ships no sound files, so each clip is a small synthesised waveform chosen by
// the words of its name ("ButtonClick" clicks, "wheel_ting" ticks, "Engine" hums, "...Music" plays a
// melody); a clip no word matches gets a short soft tone.
#pragma once

#include <cstdint>
#include <string_view>

namespace stv {

enum class SoundKind { Engine, Click, Tick, Cash, Music, Bark, Meow, Tone };

struct SoundWave {
  SoundKind kind = SoundKind::Tone;
  uint32_t seed = 0;  // from the name: two music clips play different melodies
};

SoundWave sound_wave(std::string_view clip_name);

// The waveform `u` seconds into a clip of `length` seconds, within [-1, 1]. A looping clip repeats every
// `length` (the engine's hum simply runs on); a clip that does not loop is silent from `length` on.
float wave_sample(const SoundWave& wave, double u, double length, bool loop);

}  // namespace stv
