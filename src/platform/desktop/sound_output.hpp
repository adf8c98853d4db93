// The desktop's sound: an SDL audio device fed from the mixer once per drawn frame. Samples are queued
// from the game's own thread, so nothing but that thread touches the models. With no device (none
// present, or SDL's dummy driver) it says so in one line and the game plays on silent.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/audio/audio_mixer.hpp"

namespace stv {

class Engine;

class SoundOutput {
 public:
  static constexpr int kRate = 48000;
  // Queued ahead of the device so a late frame does not break the sound; more than kMostQueued is dropped
  // (the game ran ahead of the device) rather than heard late.
  static constexpr double kLead = 0.05, kMostQueued = 0.2;  // seconds

  explicit SoundOutput(std::ostream& log);
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // A device is open and playing.
  bool active() const { return device_ != 0; }
  bool muted() const { return muted_; }
  void set_muted(bool m);

  // Queues what the engine's sources played since the last call.
  void feed(const Engine& engine);

 private:
  uint32_t device_ = 0;
  size_t frame_bytes_ = 0;
  bool muted_ = false;
  std::optional<AudioMixer> mixer_;
  std::vector<int16_t> samples_;
};

}  // namespace stv
