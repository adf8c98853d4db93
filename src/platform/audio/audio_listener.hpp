// The listener: master volume, the pause switch, and the audio clock that sources time their clips by.
// The clock runs on real time (a time scale of 0 does not stop sounds) and stands still while paused.
#pragma once

#include "platform/engine/registration.hpp"

namespace stv {

class Engine;

class AudioListener {
 public:
  explicit AudioListener(Engine& engine);
  AudioListener(const AudioListener&) = delete;
  AudioListener& operator=(const AudioListener&) = delete;

  float volume() const { return volume_; }
  // Clamped to [0, 1]; NaN is ignored.
  void set_volume(float v);
  bool paused() const { return paused_; }
  void set_paused(bool p) { paused_ = p; }

  // Real seconds played so far.
  double clock() const { return clock_; }

 private:
  Engine& engine_;
  Registration system_;
  float volume_ = 1;
  bool paused_ = false;
  double clock_ = 0;
};

}  // namespace stv
