#include "platform/audio/sound_waves.hpp"

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace stv {
namespace {

constexpr double kTau = 2 * std::numbers::pi;

// "ButtonClick" -> button, click; "wheel_ting" -> wheel, ting; "GamePlayMusic2" -> game, play, music.
std::vector<std::string> words(std::string_view name) {
  std::vector<std::string> out;
  std::string word;
  auto flush = [&] {
    if (!word.empty()) out.push_back(std::exchange(word, {}));
  };
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (!std::isalpha(c)) {
      flush();
      continue;
    }
    const bool starts_word =
        std::isupper(c) && i > 0 && std::islower(static_cast<unsigned char>(name[i - 1]));
    if (starts_word) flush();
    word += static_cast<char>(std::tolower(c));
  }
  flush();
  return out;
}

const std::array<std::pair<std::string_view, SoundKind>, 15> kWordKinds{{
    {"engine", SoundKind::Engine},
    {"motor", SoundKind::Engine},
    {"click", SoundKind::Click},
    {"button", SoundKind::Click},
    {"tick", SoundKind::Tick},
    {"ting", SoundKind::Tick},
    {"timer", SoundKind::Tick},
    {"countdown", SoundKind::Tick},
    {"coin", SoundKind::Cash},
    {"coins", SoundKind::Cash},
    {"cash", SoundKind::Cash},
    {"music", SoundKind::Music},
    {"bark", SoundKind::Bark},
    {"dog", SoundKind::Bark},
    {"cat", SoundKind::Meow},
}};

uint32_t mix_bits(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// A quick rise (no click at the start) and an exponential fall.
double strike(double u, double attack, double decay) {
  if (u < 0) return 0;
  return u < attack ? u / attack : std::exp(-(u - attack) / decay);
}

double sine(double hz, double u) {
  return std::sin(kTau * hz * u);
}

// The engine's hum: a low fundamental with two weaker harmonics, faded in over its first moment.
double engine(double u) {
  constexpr double kHz = 70;
  const double p = kTau * kHz * u;
  return 0.35 * std::min(1.0, u / 0.03) * (std::sin(p) + 0.3 * std::sin(2 * p) + 0.12 * std::sin(3 * p));
}

// A bell-like ting: a bright tone with a weak inharmonic partial.
double tick(double u) {
  constexpr double kHz = 2600;
  return 0.45 * strike(u, 0.001, 0.035) * (sine(kHz, u) + 0.25 * sine(2.76 * kHz, u));
}

// Two rising notes, the second ringing longer.
double cash(double u) {
  constexpr double kSecond = 0.08;
  if (u < kSecond) return 0.45 * strike(u, 0.002, 0.05) * sine(1319, u);
  return 0.45 * strike(u - kSecond, 0.002, 0.12) * sine(1760, u);
}

// A soft melody on a pentatonic scale, one plucked note per step, drawn from the clip's seed.
double music(uint32_t seed, double u) {
  constexpr double kStep = 0.3;
  constexpr std::array<int, 8> kSemitones{0, 2, 4, 7, 9, 12, 14, 16};
  const auto step = static_cast<uint32_t>(u / kStep);
  const double v = u - step * kStep;
  const int semitone = kSemitones[mix_bits(seed ^ mix_bits(step)) % kSemitones.size()];
  const double hz = 261.63 * std::exp2(semitone / 12.0);
  return 0.2 * strike(v, 0.01, 0.15) * (sine(hz, v) + 0.2 * sine(2 * hz, v));
}

// Two short falling woofs with a little roughness.
double bark(double u, double length) {
  constexpr double kWoof = 0.16, kGap = 0.28;
  const double v = u < kGap ? u : u - kGap;
  if (v >= kWoof || (u >= kGap && kGap + kWoof > length)) return 0;
  constexpr double kFrom = 450, kTo = 200;
  const double phase = kTau * (kFrom * v + (kTo - kFrom) * v * v / (2 * kWoof));
  const double rough = static_cast<double>(mix_bits(static_cast<uint32_t>(u * 8000)) % 2001) / 1000.0 - 1.0;
  const double env = std::sin(std::numbers::pi * v / kWoof);
  return 0.5 * env * env * (0.8 * std::sin(phase) + 0.2 * rough);
}

// A meow: a pitch that rises and falls back over the call.
double meow(double u, double length) {
  const double call = std::min(length, 0.7);
  if (u >= call) return 0;
  const double x = std::numbers::pi * u / call;
  const double phase = kTau * (500 * u + 400 * call / std::numbers::pi * (1 - std::cos(x)));
  return 0.4 * std::sin(x) * (std::sin(phase) + 0.3 * std::sin(2 * phase));
}

double tone(double u, double length) {
  constexpr double kHz = 660;
  const double decay = std::max(0.05, std::min(length, 1.0) / 4);
  return 0.35 * strike(u, 0.005, decay) * (sine(kHz, u) + 0.2 * sine(2 * kHz, u));
}

}  // namespace

SoundWave sound_wave(std::string_view clip_name) {
  SoundWave wave;
  uint32_t h = 2166136261U;  // FNV-1a: the same melody on every machine
  for (char c : clip_name) h = (h ^ static_cast<unsigned char>(c)) * 16777619U;
  wave.seed = h;
  const std::vector<std::string> w = words(clip_name);
  // The last word names the thing ("GamePlayMusic", "CoinTick"), so it is asked first.
  for (auto it = w.rbegin(); it != w.rend(); ++it)
    for (const auto& [word, kind] : kWordKinds)
      if (*it == word) {
        wave.kind = kind;
        return wave;
      }
  return wave;
}

float wave_sample(const SoundWave& wave, double u, double length, bool loop) {
  if (u < 0 || (!loop && u >= length)) return 0;
  if (loop && length > 0 && wave.kind != SoundKind::Engine) u = std::fmod(u, length);
  double v = 0;
  switch (wave.kind) {
    case SoundKind::Engine:
      v = engine(u);
      break;
    case SoundKind::Click:
      v = 0.6 * strike(u, 0.001, 0.008) * sine(1800, u);
      break;
    case SoundKind::Tick:
      v = tick(u);
      break;
    case SoundKind::Cash:
      v = cash(u);
      break;
    case SoundKind::Music:
      v = music(wave.seed, u);
      break;
    case SoundKind::Bark:
      v = bark(u, length);
      break;
    case SoundKind::Meow:
      v = meow(u, length);
      break;
    case SoundKind::Tone:
      v = tone(u, length);
      break;
  }
  return static_cast<float>(v);
}

}  // namespace stv
