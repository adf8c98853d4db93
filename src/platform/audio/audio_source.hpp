// A sound source on an object. A play lasts the clip's length of audio-clock time (real time, stopped
// while the listener is paused) unless it loops. Every play is recorded in AudioPlays.
#pragma once

#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/engine/component.hpp"

namespace stv {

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

  // Restarts `clip` from its beginning. A disabled or inactive source, or one without a clip, plays nothing.
  void play();
  // Stops the clip and every one-shot.
  void stop();
  // Plays `shot` once over whatever is playing, at `volume_scale` of this source's volume.
  void play_one_shot(const AudioClip& shot, float volume_scale = 1);
  bool is_playing() const;

  void on_enable() override;
  void on_disable() override;

  static void describe(TypeBuilder<AudioSource>& t);

 private:
  bool can_play(const AudioClip& c) const;
  void record(const AudioClip& c, bool one_shot, float volume_scale);
  double now() const;

  float volume_ = 1;
  bool playing_ = false;
  double started_ = 0;
  std::vector<double> one_shot_ends_;
};

}  // namespace stv
