// A sound source on an object. A play lasts the clip's length of audio-clock time (real time, stopped
// while the listener is paused) unless it loops. Every play is recorded in AudioPlays. The pitch changes
// how fast a mixer runs through the clip's sound, not how long the model holds the play.
#pragma once

#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/engine/component.hpp"

namespace stv {

// One sound a source makes now: its own clip or a one-shot, started at `start` on the audio clock.
struct AudioVoice {
  const AudioClip* clip;
  double start;
  bool loop;
  bool one_shot;
  float volume_scale;  // of the source's effective volume
};

class AudioSource : public Component {
 public:
  AudioClip clip;
  bool loop = false;
  bool mute = false;
  // Starts `clip` whenever the source becomes enabled and active (music objects shown and hidden).
  bool play_on_awake = false;

  float volume() const { return volume_; }
  // Clamped to [0, 1]; NaN is ignored.
  void set_volume(float v);
  // What the listener hears of this source now.
  float effective_volume() const;
  float pitch() const { return pitch_; }
  // Clamped to [kMinPitch, kMaxPitch]; NaN is ignored.
  void set_pitch(float p);
  static constexpr float kMinPitch = 0.1f;
  static constexpr float kMaxPitch = 4.0f;

  // Restarts `clip` from its beginning. A disabled or inactive source, or one without a clip, plays nothing.
  void play();
  // Stops the clip and every one-shot.
  void stop();
  // Plays `shot` once over whatever is playing, at `volume_scale` of this source's volume.
  void play_one_shot(const AudioClip& shot, float volume_scale = 1);
  bool is_playing() const;
  // What plays at audio-clock time `t` (the clip while playing, then the one-shots not yet over); nothing
  // while disabled or inactive.
  std::vector<AudioVoice> voices(double t) const;

  void on_enable() override;
  void on_disable() override;

  static void describe(TypeBuilder<AudioSource>& t);

 private:
  bool can_play(const AudioClip& c) const;
  void record(const AudioClip& c, bool one_shot, float volume_scale);
  double now() const;

  struct OneShot {
    AudioClip clip;
    double start;
    float volume_scale;
    double end() const { return start + clip.length; }
  };

  float volume_ = 1;
  float pitch_ = 1;
  bool playing_ = false;
  double started_ = 0;
  std::vector<OneShot> one_shots_;
};

}  // namespace stv
