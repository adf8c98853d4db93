/*
 * Checks how long sources play, what stops them and what is recorded of each play. The tests
 * create sources on an engine stepped 0.02 seconds a frame, start them and run time forward, then
 * ask is_playing() or read the engine's list of plays. The listener and that list are engine
 * services shared by the sources of one test: pausing the listener holds their plays, its volume
 * scales what is recorded, and the list keeps a play after it has ended.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_plays.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_types.hpp"
#include "platform/engine/engine.hpp"
#include "support/engine_fixture.hpp"

using stv::AudioClip;
using stv::AudioSource;

namespace {

const AudioClip kClick{"click", 0.5f};
const AudioClip kTing{"ting", 0.2f};

// Real seconds at 50 frames per second.
class AudioTest : public ::testing::Test, protected test_support::EngineFixture {
 protected:
  // The types are registered here because the last test looks up play, is_playing and clip by name
  // through s.type().
  AudioTest() : EngineFixture(0.02f) { stv::register_audio_types(); }

  AudioSource& source(const char* name, AudioClip clip = kClick) {
    auto& s = engine.create_object(name).add_component<AudioSource>();
    s.clip = std::move(clip);
    return s;
  }
  stv::AudioListener& listener = engine.service<stv::AudioListener>();
  stv::AudioPlays& plays = engine.service<stv::AudioPlays>();
};

TEST_F(AudioTest, PlayLastsTheClipLengthOfRealTimeEvenWithTheGamePaused) {
  AudioSource& s = source("Sfx");
  engine.set_time_scale(0);
  s.play();
  EXPECT_TRUE(s.is_playing());
  // 0.48 seconds stop just short of the 0.5 second clip and 0.04 more go just past it, so the end
  // is pinned to within two frames.
  run(0.48);
  EXPECT_TRUE(s.is_playing());
  run(0.04);
  EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioTest, ListenerPauseHoldsThePlayWhereItIs) {
  AudioSource& s = source("Sfx");
  s.play();
  run(0.3);
  listener.set_paused(true);
  run(5);
  EXPECT_TRUE(s.is_playing());
  listener.set_paused(false);
  // 0.3 and 0.18 make 0.48 seconds of play; the 5 paused seconds do not count towards the clip's
  // 0.5.
  run(0.18);
  EXPECT_TRUE(s.is_playing());
  run(0.04);
  EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioTest, LoopPlaysUntilStoppedAndReplayRestartsTheClip) {
  AudioSource& music = source("Music");
  music.loop = true;
  music.play();
  run(3);
  EXPECT_TRUE(music.is_playing());
  music.stop();
  EXPECT_FALSE(music.is_playing());

  AudioSource& s = source("Sfx");
  s.play();
  run(0.4);
  s.play();
  // This ends 0.8 seconds after the first start but only 0.4 into the second, still inside the 0.5
  // second clip.
  run(0.4);
  EXPECT_TRUE(s.is_playing()) << "the second play started from the beginning";
}

TEST_F(AudioTest, OneShotsOverlapKeepTheClipAndAreRecordedAsSuch) {
  AudioSource& s = source("SoundManager", AudioClip{});
  s.set_volume(0.5f);
  listener.set_volume(0.8f);
  engine.frame(0.02f);
  s.play_one_shot(kTing);
  s.play_one_shot(kClick, 0.5f);
  EXPECT_TRUE(s.clip.empty());
  run(0.3);
  EXPECT_TRUE(s.is_playing()) << "the longer shot still plays";
  run(0.3);
  EXPECT_FALSE(s.is_playing());

  ASSERT_EQ(plays.all().size(), 2u);
  const stv::AudioPlay& first = plays.all()[0];
  EXPECT_EQ(first.clip, "ting");
  EXPECT_EQ(first.source, "SoundManager");
  EXPECT_EQ(first.frame, 1);
  EXPECT_TRUE(first.one_shot);
  // Source 0.5 times listener 0.8 gives 0.4; the second shot's own 0.5 halves that to 0.2.
  EXPECT_FLOAT_EQ(first.volume, 0.4f);
  EXPECT_FLOAT_EQ(plays.all()[1].volume, 0.2f);
  EXPECT_EQ(plays.count("click"), 1);
  EXPECT_EQ(plays.count("click", 2), 0);
}

TEST_F(AudioTest, SilentSourcesPlayNothingAndDisablingStopsThePlay) {
  AudioSource& inactive = source("Hidden");
  inactive.object().set_active(false);
  inactive.play();
  AudioSource& no_clip = source("Empty", AudioClip{});
  no_clip.play();
  no_clip.play_one_shot(AudioClip{});
  EXPECT_FALSE(inactive.is_playing());
  EXPECT_FALSE(no_clip.is_playing());
  EXPECT_TRUE(plays.all().empty());

  AudioSource& s = source("Sfx");
  s.play();
  s.set_enabled(false);
  EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioTest, PlayOnAwakeStartsWheneverTheObjectIsShownAndMuteIsRecordedSilent) {
  auto& menu_music = engine.create_object("mainMenuSound");
  menu_music.set_active(false);
  auto& s = menu_music.add_component<AudioSource>();
  s.clip = {"menu", 30};
  s.play_on_awake = true;
  s.mute = true;
  EXPECT_TRUE(plays.all().empty());
  menu_music.set_active(true);
  EXPECT_TRUE(s.is_playing());
  menu_music.set_active(false);
  EXPECT_FALSE(s.is_playing());
  menu_music.set_active(true);
  // Showing the object twice started it twice, and a muted play is still recorded, at volume 0.
  EXPECT_EQ(plays.count("menu"), 2);
  EXPECT_EQ(plays.all()[0].volume, 0.0f);
}

TEST_F(AudioTest, VolumesClampAndTheRegistryReachesTheSource) {
  AudioSource& s = source("Sfx");
  s.set_volume(3);
  listener.set_volume(-1);
  EXPECT_EQ(s.volume(), 1.0f);
  EXPECT_EQ(listener.volume(), 0.0f);
  ASSERT_NE(s.type(), nullptr);
  s.type()->find_op("play")->call(s, {});
  EXPECT_EQ(s.type()->find_field("is_playing")->get(s), stv::Value(true));
  // Through the registry the clip reads as its name alone, without its length.
  EXPECT_EQ(s.type()->find_field("clip")->get(s), stv::Value(std::string("click")));
}

}  // namespace
