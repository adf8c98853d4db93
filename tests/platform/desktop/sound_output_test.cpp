/*
 * Feeds a looping source to the sound output for thirty frames without a usable device, and checks
 * that it logs one line and leaves the source playing.
 */
#include "platform/desktop/sound_output.hpp"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/audio_source.hpp"
#include "platform/engine/engine.hpp"
#include "support/engine_fixture.hpp"

namespace {

// SDL's dummy driver stands for a machine without sound: one line says so, and the game plays on.
TEST(SoundOutput, WithoutADeviceSaysSoOnceAndTheGamePlaysOnSilent) {
  // Must come before SoundOutput is built, because SDL reads the variable when audio starts.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::ostringstream log;
  test_support::EngineFixture game;
  auto& engine_sound = game.engine.create_object("CarSoundPrefab").add_component<stv::AudioSource>();
  engine_sound.clip = {"Engine", 4.0f};
  engine_sound.loop = true;
  engine_sound.play();
  {
    // The scope ends the output before the log is read, so lines written on shutdown count too.
    stv::SoundOutput sound(log);
    EXPECT_FALSE(sound.active());
    sound.set_muted(true);
    EXPECT_TRUE(sound.muted());
    for (int i = 0; i < 30; ++i) {
      game.frames(1);
      sound.feed(game.engine);
    }
  }
  const std::string text = log.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_NE(text.find("no sound"), std::string::npos) << text;
  EXPECT_TRUE(engine_sound.is_playing());
}

}  // namespace
