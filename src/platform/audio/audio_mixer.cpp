/*
 * Renders the stretch between the last mix and the audio clock's present into one mono buffer,
 * then bends peaks and copies it to every channel. mix() works out the stretch, adds each audible
 * source's voices through add_voice and moves done_ up to now. Cursors carry a source's clip
 * position and pitch from one mix to the next, and those not used in a mix are dropped at its end.
 */
#include "platform/audio/audio_mixer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/sound_waves.hpp"
#include "platform/engine/engine.hpp"

namespace stv {
namespace {

// A clip that does not loop fades out over its last moment, so its end does not click.
constexpr double kEndFade = 0.005;

// Linear up to the knee, then bent towards a ceiling below full scale that no sum of voices reaches.
float soft_clip(float x) {
  constexpr float kKnee = 0.8f, kCeiling = 0.99f;
  const float a = std::fabs(x);
  if (a <= kKnee) return x;
  // The curve leaves the knee with slope 1, so the join is smooth. A sum of 1.0 comes out near
  // 0.949, and larger sums approach 0.99.
  return std::copysign(kKnee + (kCeiling - kKnee) * std::tanh((a - kKnee) / (kCeiling - kKnee)), x);
}

uint64_t key(const AudioSource& s) {
  // The generation is part of the key, so a new source in a reused slot does not inherit the old
  // one's cursor.
  return (static_cast<uint64_t>(s.slot_id().slot) << 32) | s.slot_id().generation;
}

}  // namespace

AudioMixer::AudioMixer(int sample_rate, int channels)
    : rate_(std::max(sample_rate, 1)), channels_(std::max(channels, 1)) {}

std::span<const float> AudioMixer::mix(const Engine& engine) {
  const AudioListener* listener = engine.find_service<AudioListener>();
  const int64_t now = std::llround((listener ? listener->clock() : 0) * rate_);
  const auto catch_up = static_cast<int64_t>(kMaxCatchUp * rate_);
  // At 48000 Hz the limit is 12000 frames: after a one-second stall the first 36000 are skipped.
  // The upper bound keeps the frame count from going negative if the clock reads earlier than
  // before.
  done_ = std::clamp(done_, now - catch_up, now);
  const auto frames = static_cast<size_t>(now - done_);
  mono_.assign(frames, 0.0f);
  if (frames > 0 && !muted_) {
    for (AudioSource* s : engine.find_objects_of_type<AudioSource>()) {
      const float gain = s->effective_volume();
      if (gain <= 0) continue;
      for (const AudioVoice& v : s->voices(static_cast<double>(done_) / rate_))
        add_voice(*s, v, gain, frames);
    }
  }
  std::erase_if(cursors_, [](const auto& entry) { return !entry.second.seen; });
  for (auto& [_, c] : cursors_) c.seen = false;
  done_ = now;

  out_.resize(frames * static_cast<size_t>(channels_));
  for (size_t i = 0; i < frames; ++i)
    std::fill_n(out_.begin() + static_cast<std::ptrdiff_t>(i * channels_), channels_, soft_clip(mono_[i]));
  return out_;
}

void AudioMixer::add_voice(const AudioSource& source, const AudioVoice& voice, float gain, size_t frames) {
  const SoundWave wave = sound_wave(voice.clip->name);
  const double length = voice.clip->length;
  const float pitch = source.pitch();
  Cursor* cursor = nullptr;
  float from_pitch = pitch;
  if (!voice.one_shot) {
    cursor = &cursors_[key(source)];
    // A different start time means the clip was played anew. Taking the present pitch as the old
    // one keeps the new play from bending in from the last.
    if (cursor->position < 0 || cursor->start != voice.start) *cursor = {voice.start, -1, pitch, false};
    cursor->seen = true;
    from_pitch = cursor->pitch;
    cursor->pitch = pitch;
  }
  const float level = gain * voice.volume_scale;
  for (size_t i = 0; i < frames; ++i) {
    const double tau = static_cast<double>(done_ + static_cast<int64_t>(i)) / rate_ - voice.start;
    if (tau < 0) continue;
    if (!voice.loop && tau >= length) break;
    double u = tau * pitch;
    if (cursor) {
      // Pitch moves in equal steps and reaches its new value on the last frame: from 1 to 2 over
      // four frames it is 1.25, 1.5, 1.75, 2.
      const double p =
          from_pitch + (pitch - from_pitch) * static_cast<double>(i + 1) / static_cast<double>(frames);
      // The first sample is placed by the time since the start, so a voice first heard midway does
      // not begin at zero; later ones advance by one sample's worth of pitch.
      cursor->position = cursor->position < 0 ? tau * p : cursor->position + p / rate_;
      u = cursor->position;
    }
    // With 0.001 s left the factor is 0.2.
    const double fade = voice.loop ? 1.0 : std::min(1.0, (length - tau) / kEndFade);
    mono_[i] += level * static_cast<float>(fade) * wave_sample(wave, u, length, voice.loop);
  }
}

void to_int16(std::span<const float> in, std::span<int16_t> out) {
  const size_t n = std::min(in.size(), out.size());
  // Full scale maps to 32767 and -32767, so both signs scale alike and neither overflows.
  for (size_t i = 0; i < n; ++i)
    out[i] = static_cast<int16_t>(std::lrint(std::clamp(in[i], -1.0f, 1.0f) * 32767.0f));
}

}  // namespace stv
