/*
 * Attaches a sound object to the test car and checks that the audio source's pitch follows the
 * car's speed between idle_pitch and top_pitch.
 */
#include "platform/vehicles/engine_sound.hpp"
#include "platform/audio/audio_source.hpp"
#include "vehicle_fixture.hpp"

namespace vehicles_test {
namespace {

class EngineSoundTest : public VehicleTest {
 protected:
  // The base set-up comes first because the sound object is created as a child of the car. The
  // single step lets the sound set its pitch before a test reads it.
  void SetUp() override {
    VehicleTest::SetUp();
    stv::SceneObject& o = engine.create_object("CarSoundPrefab", &car().object());
    source = &o.add_component<stv::AudioSource>();
    sound = &o.add_component<stv::EngineSound>();
    steps(1);
  }
  stv::AudioSource* source = nullptr;
  stv::EngineSound* sound = nullptr;
};

TEST_F(EngineSoundTest, PitchRisesWithTheSpeedFromIdleToTheTopSpeed) {
  EXPECT_NEAR(source->pitch(), sound->idle_pitch, 0.02f) << "at rest";
  car().drive({1, 0, 0, 0, 0});
  float last = source->pitch();
  for (int i = 0; i < 4; ++i) {
    steps(40);
    EXPECT_GT(source->pitch(), last + 0.02f) << "still speeding up at " << car().speed() << " km/h";
    last = source->pitch();
  }
  // The car is still below its top speed after 160 steps, which leaves room for the check of the
  // upper limit that follows.
  EXPECT_LT(last, sound->top_pitch);
  // Faster than the top speed (boosting, falling) holds the top pitch.
  car().rigid_body()->set_velocity({0, 0, car().max_speed});
  steps(1);
  EXPECT_FLOAT_EQ(source->pitch(), sound->top_pitch);
}

}  // namespace
}  // namespace vehicles_test
