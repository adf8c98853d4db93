#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_types.hpp"
#include "platform/engine/engine.hpp"
#include "support/engine_fixture.hpp"

using stv::AudioClip;
using stv::AudioMixer;
using stv::AudioSource;

namespace {

constexpr int kRate = 48000;

// Rising zero crossings per second over [from, to) seconds of `s`.
double frequency(const std::vector<float>& s, double from, double to) {
  int rising = 0;
  const auto a = static_cast<size_t>(from * kRate), b = std::min(s.size(), static_cast<size_t>(to * kRate));
  for (size_t i = a + 1; i < b; ++i)
    if (s[i - 1] < 0 && s[i] >= 0) ++rising;
  return rising / (to - from);
}

double rms(const std::vector<float>& s, double from, double to) {
  double sum = 0;
  const auto a = static_cast<size_t>(from * kRate), b = std::min(s.size(), static_cast<size_t>(to * kRate));
  for (size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
  return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
}

// An engine whose audio the mixer renders, one mono block per frame.
struct Hearing : test_support::EngineFixture {
  Hearing() { stv::register_audio_types(); }

  AudioSource& source(const char* name, AudioClip clip = {}, bool loop = false) {
    auto& s = engine.create_object(name).add_component<AudioSource>();
    s.clip = std::move(clip);
    s.loop = loop;
    return s;
  }
  // Runs frames for `seconds` and returns what the mixer gave for them (each mix renders the frame before
  // it, so time 0 of the stretch is the clock when it was asked for); `heard` keeps everything.
  std::vector<float> render(double seconds, float dt = 1.0f / 60) {
    const double end = listener.clock() + seconds - 1e-6;
    const size_t from = heard.size();
    while (listener.clock() < end) {
      engine.frame(dt);
      const auto block = mixer.mix(engine);
      heard.insert(heard.end(), block.begin(), block.end());
    }
    return {heard.begin() + static_cast<std::ptrdiff_t>(from), heard.end()};
  }

  stv::AudioListener& listener = engine.service<stv::AudioListener>();
  AudioMixer mixer{kRate, 1};
  std::vector<float> heard;
};

class MixerTest : public ::testing::Test, protected Hearing {};

// The clips as the game names them, and a few it may name later.
struct Band {
  double from, to;        // seconds after the play
  double min_hz, max_hz;  // rising zero crossings per second; 0, 0: only audible
};
struct WaveCase {
  const char* clip;
  float length;
  bool loop;
  std::vector<Band> bands;
  double silent_from;  // no sound from here to the end of the render; 0: sounding to the end
};

class MixerWaveTest : public MixerTest, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(MixerWaveTest, EachClipSoundsItsGeneratedWave) {
  const WaveCase& c = GetParam();
  source("Sfx", {c.clip, c.length}, c.loop).play();
  const std::vector<float> s = render(1.5);
  for (const Band& b : c.bands) {
    EXPECT_GT(rms(s, b.from, b.to), 0.02) << c.clip << " is audible over " << b.from << ".." << b.to;
    if (b.max_hz == 0) continue;
    const double hz = frequency(s, b.from, b.to);
    EXPECT_GE(hz, b.min_hz) << c.clip << " over " << b.from << ".." << b.to;
    EXPECT_LE(hz, b.max_hz) << c.clip << " over " << b.from << ".." << b.to;
  }
  if (c.silent_from > 0)
    EXPECT_LT(rms(s, c.silent_from, 1.5), 1e-3) << c.clip << " has ended";
  else
    EXPECT_GT(rms(s, 1.3, 1.5), 0.02) << c.clip << " still sounds";
}

INSTANTIATE_TEST_SUITE_P(
    Clips, MixerWaveTest,
    ::testing::Values(
        // A click is a short high blip, long over before its clip's length.
        WaveCase{"ButtonClick", 0.2f, false, {{0.001, 0.02, 1700, 1900}}, 0.06},
        WaveCase{"wheel_ting", 0.15f, false, {{0.001, 0.05, 2500, 2700}}, 0.15},
        // The engine hums low and runs on past its clip's length while it loops.
        WaveCase{"Engine", 4.0f, true, {{0.1, 1.1, 68, 72}}, 0},
        // The cash sound: a note, then a higher one.
        WaveCase{"CoinPickup", 0.4f, false, {{0.005, 0.07, 1250, 1400}, {0.09, 0.2, 1700, 1820}}, 0.4},
        WaveCase{"MainMenuMusic", 95.0f, true, {{0.01, 0.25, 250, 700}, {1.21, 1.45, 250, 700}}, 0},
        // Two woofs with a gap between them.
        WaveCase{"Bark", 0.6f, false, {{0.03, 0.13, 0, 0}, {0.31, 0.41, 0, 0}}, 0.45},
        WaveCase{"Cat", 1.0f, false, {{0.1, 0.6, 0, 0}}, 0.7},
        // A name no word matches: a soft tone over its length.
        WaveCase{"Whoosh", 0.5f, false, {{0.01, 0.1, 640, 680}}, 0.5}),
    [](const auto& info) { return std::string(info.param.clip); });

TEST_F(MixerTest, TheBarksGapIsSilentAndTheClickIsLoudestAtItsStart) {
  source("Dog", {"Bark", 0.6f}).play();
  EXPECT_LT(rms(render(0.7), 0.17, 0.27), 1e-3);
  source("Menu").play_one_shot({"ButtonClick", 0.2f});
  const std::vector<float> s = render(0.3);
  EXPECT_GT(rms(s, 0.001, 0.01), 4 * rms(s, 0.02, 0.04));
}

TEST_F(MixerTest, TheEnginesPitchBendsItsToneWithoutAJump) {
  AudioSource& car = source("CarSoundPrefab", {"Engine", 4.0f}, true);
  car.play();
  const double low = frequency(render(0.75), 0.2, 0.75);
  car.set_pitch(1.5f);
  const double high = frequency(render(1), 0.2, 1.0);
  EXPECT_NEAR(high / low, 1.5, 0.05);
  // A tone whose phase restarted at a mix boundary would step by far more than its steepest slope.
  float steepest = 0;
  for (size_t i = 1; i < heard.size(); ++i) steepest = std::max(steepest, std::fabs(heard[i] - heard[i - 1]));
  EXPECT_LT(steepest, 0.05f);
}

TEST_F(MixerTest, VolumesScaleTheSoundAndZeroOrMuteSilenceIt) {
  AudioSource& car = source("Car", {"Engine", 4.0f}, true);
  car.play();
  const double full = rms(render(0.5), 0.1, 0.5);
  ASSERT_GT(full, 0.1);
  struct Case {
    const char* what;
    float source_volume, listener_volume;
    bool source_mute, mixer_mute;
    double share;
  };
  for (const Case& c :
       {Case{"source at half", 0.5f, 1, false, false, 0.5},
        Case{"game volume at half", 1, 0.5f, false, false, 0.5},
        Case{"both at half", 0.5f, 0.5f, false, false, 0.25}, Case{"game volume 0", 1, 0, false, false, 0},
        Case{"source volume 0", 0, 1, false, false, 0}, Case{"source muted", 1, 1, true, false, 0},
        Case{"output muted", 1, 1, false, true, 0}}) {
    car.set_volume(c.source_volume);
    listener.set_volume(c.listener_volume);
    car.mute = c.source_mute;
    mixer.set_muted(c.mixer_mute);
    EXPECT_NEAR(rms(render(0.5), 0.05, 0.5) / full, c.share, 0.01) << c.what;
  }
}

// Unmuting carries on where the sounds are by then, not where the mute caught them.
TEST(MixerMute, MutedOutputStillFollowsTheClock) {
  auto play = [](bool mute_first) {
    Hearing h;
    h.source("Sfx").play_one_shot({"Whoosh", 1.5f});
    h.mixer.set_muted(mute_first);
    EXPECT_EQ(rms(h.render(0.5), 0, 0.5) == 0, mute_first);
    h.mixer.set_muted(false);
    return h.render(0.5);
  };
  const std::vector<float> after_mute = play(true), unmuted = play(false);
  EXPECT_GT(rms(after_mute, 0, 0.5), 1e-3);
  EXPECT_EQ(after_mute, unmuted);
}

TEST_F(MixerTest, StoppingAndHidingEndTheSoundAndAPausedListenerRendersNothing) {
  AudioSource& music = source("gamePlaySound", {"GamePlayMusic", 120.0f}, true);
  music.play();
  render(0.5);
  music.stop();
  EXPECT_LT(rms(render(0.5), 0.02, 0.5), 1e-6);

  music.play();
  ASSERT_GT(rms(render(0.5), 0.02, 0.5), 0.02);
  music.object().set_active(false);
  EXPECT_LT(rms(render(0.5), 0.02, 0.5), 1e-6);

  music.object().set_active(true);
  music.play();
  listener.set_paused(true);
  engine.frame(1.0f / 60);
  EXPECT_TRUE(mixer.mix(engine).empty());
}

TEST_F(MixerTest, LoudCrowdsStayWithinFullScale) {
  source("Music", {"GamePlayMusic", 120.0f}, true).play();
  for (int i = 0; i < 12; ++i) source("Car", {"Engine", 4.0f}, true).play();
  AudioSource& sfx = source("Sfx");
  for (int i = 0; i < 10; ++i) sfx.play_one_shot({"CoinPickup", 0.4f}, 1);
  const std::vector<float> s = render(0.5);
  const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
  EXPECT_GT(*lo, -1.0f);
  EXPECT_LT(*hi, 1.0f);
  EXPECT_GT(*hi, 0.9f) << "the crowd is loud enough to need the limit";
}

// The same play gives the same samples however the frames cut it up.
TEST_F(MixerTest, OutputIsTheSameForAnyFrameStep) {
  auto play = [](float dt) {
    Hearing t;
    t.source("Car", {"Engine", 4.0f}, true).play();
    t.source("Music", {"MainMenuMusic", 95.0f}, true).play();
    t.source("Sfx").play_one_shot({"wheel_ting", 0.15f});
    return t.render(1.0, dt);
  };
  const std::vector<float> a = play(1.0f / 60), b = play(1.0f / 60), c = play(1.0f / 25);
  EXPECT_EQ(a, b);
  ASSERT_EQ(a.size(), c.size());
  float worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::fabs(a[i] - c[i]));
  EXPECT_LT(worst, 1e-3f);
}

TEST_F(MixerTest, ALongStallSkipsToTheClockAndChannelsCarryTheSameSound) {
  AudioMixer stereo{kRate, 2};
  source("Car", {"Engine", 4.0f}, true).play();
  engine.frame(1.0f / 60);
  EXPECT_EQ(stereo.mix(engine).size(), 2u * kRate / 60);
  engine.frame(2.0f);
  const auto block = stereo.mix(engine);
  ASSERT_EQ(block.size(), 2u * static_cast<size_t>(AudioMixer::kMaxCatchUp * kRate));
  for (size_t i = 0; i < block.size(); i += 2) ASSERT_EQ(block[i], block[i + 1]);
}

TEST(AudioSamples, FloatsBecomeSixteenBitsRoundedAndClamped) {
  const std::vector<float> in{0.0f, 1.0f, -1.0f, 0.5f, -0.25f, 1.5f, -3.0f};
  std::vector<int16_t> out(in.size());
  stv::to_int16(in, out);
  EXPECT_EQ(out, (std::vector<int16_t>{0, 32767, -32767, 16384, -8192, 32767, -32767}));
}

}  // namespace
