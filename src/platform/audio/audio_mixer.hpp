// Turns what the engine's audio sources play into samples: each clip's generated waveform
// (sound_waves.hpp) at its source's effective volume and pitch, summed and kept within [-1, 1], the same
// on every channel. It runs a frame behind the audio clock: each mix() renders from where the last one
// ended up to the clock's now, so a sound started in a frame sounds from its beginning in the next mix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace stv {

class Engine;
class AudioSource;
struct AudioVoice;

class AudioMixer {
 public:
  AudioMixer(int sample_rate, int channels);

  int sample_rate() const { return rate_; }
  int channels() const { return channels_; }
  bool muted() const { return muted_; }
  // Silence out, the clock still followed: unmuting carries on in time.
  void set_muted(bool m) { muted_ = m; }

  // Interleaved samples from the last mix up to the audio clock's now; valid until the next call. A
  // stretch longer than kMaxCatchUp (a stalled frame) keeps only its end: late sound is worse than a gap.
  std::span<const float> mix(const Engine& engine);
  static constexpr double kMaxCatchUp = 0.25;  // seconds

 private:
  // Where a source's own clip has got to, so a pitch that changes between mixes bends the sound
  // smoothly instead of jumping in it.
  struct Cursor {
    double start = 0;
    double position = -1;  // clip seconds; negative until its first sample
    float pitch = 1;
    bool seen = false;
  };

  void add_voice(const AudioSource& source, const AudioVoice& voice, float gain, size_t frames);

  int rate_;
  int channels_;
  bool muted_ = false;
  int64_t done_ = 0;  // sample frames rendered since the clock's zero
  std::vector<float> mono_;
  std::vector<float> out_;
  std::unordered_map<uint64_t, Cursor> cursors_;  // by the source's slot
};

// Floats within [-1, 1] to 16-bit samples; `out` holds as many as `in`.
void to_int16(std::span<const float> in, std::span<int16_t> out);

}  // namespace stv
