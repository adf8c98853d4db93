/*
 * Keeps what a source plays as start times on the listener's clock: play() and play_one_shot()
 * stamp the current time and log the start, and is_playing() and voices() compare those stamps
 * with a time to decide what still sounds. Nothing is marked as finished when the clip runs out,
 * so `playing_` stays true until stop(). Disabling goes through stop(), so enabling resumes
 * nothing and starts the clip afresh only with `play_on_awake`.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_plays.hpp"
#include "platform/engine/engine.hpp"

namespace stv {

double AudioSource::now() const {
  return engine().service<AudioListener>().clock();
}

void AudioSource::set_volume(float v) {
  if (!std::isnan(v)) volume_ = clamp01(v);
}

// std::clamp would hand a NaN back unchanged, since its comparisons are false for it, so NaN is
// tested first.
void AudioSource::set_pitch(float p) {
  if (!std::isnan(p)) pitch_ = std::clamp(p, kMinPitch, kMaxPitch);
}

float AudioSource::effective_volume() const {
  return mute ? 0.0f : volume_ * engine().service<AudioListener>().volume();
}

bool AudioSource::can_play(const AudioClip& c) const {
  return !c.empty() && is_active_and_enabled();
}

// Logs the volume as it is at the start, so later changes do not alter the entry: source 0.5,
// master 0.8 and scale 0.5 log 0.2.
void AudioSource::record(const AudioClip& c, bool one_shot, float volume_scale) {
  engine().service<AudioPlays>().add(
      {c.name, object().name(), engine().time().frame_count, one_shot, effective_volume() * volume_scale});
}

void AudioSource::play() {
  if (!can_play(clip)) return;
  playing_ = true;
  started_ = now();
  record(clip, false, 1);
}

void AudioSource::stop() {
  playing_ = false;
  one_shots_.clear();
}

void AudioSource::play_one_shot(const AudioClip& shot, float volume_scale) {
  if (!can_play(shot)) return;
  const double t = now();
  // Finished one-shots are dropped only when a new one starts; until then the readers skip them by
  // their end time.
  std::erase_if(one_shots_, [t](const OneShot& s) { return s.end() <= t; });
  // A NaN or negative scale becomes 0 and the shot is still held and recorded; a scale above 1 is
  // kept.
  const float scale = std::isnan(volume_scale) ? 0.0f : std::max(volume_scale, 0.0f);
  one_shots_.push_back({shot, t, scale});
  record(shot, true, scale);
}

bool AudioSource::is_playing() const {
  const double t = now();
  // The end is exclusive: a 2 s clip started at 10 is over at exactly 12.
  if (playing_ && (loop || t - started_ < clip.length)) return true;
  return std::any_of(one_shots_.begin(), one_shots_.end(), [t](const OneShot& s) { return s.end() > t; });
}

// The voices point into this source's own `clip` and `one_shots_`, so use them before the next
// play_one_shot() or stop(), which can move or destroy those entries.
std::vector<AudioVoice> AudioSource::voices(double t) const {
  std::vector<AudioVoice> out;
  if (!is_active_and_enabled()) return out;
  if (playing_ && !clip.empty() && (loop || t - started_ < clip.length))
    out.push_back({&clip, started_, loop, false, 1});
  for (const OneShot& s : one_shots_)
    if (s.end() > t) out.push_back({&s.clip, s.start, false, true, s.volume_scale});
  return out;
}

void AudioSource::on_enable() {
  if (play_on_awake) play();
}

void AudioSource::on_disable() {
  stop();
}

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  t.property<std::string>("clip", [](const AudioSource& s) { return s.clip.name; })
      .property("volume", &AudioSource::volume, &AudioSource::set_volume)
      .property("pitch", &AudioSource::pitch, &AudioSource::set_pitch)
      .field("loop", &AudioSource::loop)
      .field("mute", &AudioSource::mute)
      .field("play_on_awake", &AudioSource::play_on_awake)
      .property("is_playing", &AudioSource::is_playing)
      .op("play", &AudioSource::play)
      .op("stop", &AudioSource::stop);
}

}  // namespace stv
