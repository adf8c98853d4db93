/*
 * Opens an SDL audio device and keeps its queue filled with what the mixer produces from the
 * engine. The mixer exists only once a device has opened, so without one feed() returns at once
 * and muting is merely remembered. Each feed mixes first, then corrects a queue that is too long
 * or empty, and finally appends the new samples.
 */
#include "platform/desktop/sound_output.hpp"

#include <SDL.h>

#include <cstring>
#include <string>

namespace stv {

SoundOutput::SoundOutput(std::ostream& log) {
  auto silent = [&log](const std::string& why) {
    log << "stuntville: no sound (" << why << "); the game plays on silent\n";
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    silent(std::string("the audio system did not start: ") + SDL_GetError());
    return;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || std::strcmp(driver, "dummy") == 0) {
    silent("no audio device");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // The device may change the rate and channel count, so the mixer is built from `have`; the
  // format may not change, so samples stay 16-bit.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ == 0) {
    silent(std::string("no audio device: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  mixer_.emplace(have.freq, have.channels);
  mixer_->set_muted(muted_);
  frame_bytes_ = sizeof(int16_t) * have.channels;
  // SDL opens devices paused; this starts playback.
  SDL_PauseAudioDevice(device_, 0);
}

SoundOutput::~SoundOutput() {
  // Without a device the constructor has already shut the audio system down, or never got it
  // started.
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundOutput::set_muted(bool m) {
  muted_ = m;
  if (mixer_) mixer_->set_muted(m);
}

void SoundOutput::feed(const Engine& engine) {
  if (!mixer_) return;
  const std::span<const float> mixed = mixer_->mix(engine);
  const auto rate_bytes = static_cast<double>(mixer_->sample_rate()) * static_cast<double>(frame_bytes_);
  const Uint32 queued = SDL_GetQueuedAudioSize(device_);
  // At 48000 Hz in stereo a second takes 192000 bytes, so more than 38400 queued bytes are
  // dropped. The emptied queue then gets the lead of silence below: 2400 frames, or 9600 bytes.
  if (queued > kMostQueued * rate_bytes) SDL_ClearQueuedAudio(device_);
  if (SDL_GetQueuedAudioSize(device_) == 0) {
    // Starting, or the device ran dry: a little silence first keeps the next frames from breaking up.
    samples_.assign(static_cast<size_t>(kLead * mixer_->sample_rate()) * mixer_->channels(), 0);
    SDL_QueueAudio(device_, samples_.data(), static_cast<Uint32>(samples_.size() * sizeof(int16_t)));
  }
  if (mixed.empty()) return;
  // SDL_QueueAudio copies what it is given, so the same buffer can serve both the silence and the
  // mix.
  samples_.resize(mixed.size());
  to_int16(mixed, samples_);
  SDL_QueueAudio(device_, samples_.data(), static_cast<Uint32>(samples_.size() * sizeof(int16_t)));
}

}  // namespace stv
