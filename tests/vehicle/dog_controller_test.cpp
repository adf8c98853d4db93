// The companion pet: following with its walk and run animation, the ball throw behind the interstitial's
// callback, fetching, bringing the ball back, and a ball that vanishes while the pet runs for it.
#include "vehicle/dog_controller.hpp"

#include <gtest/gtest.h>

#include "core/game_state.hpp"
#include "core/save_keys.hpp"
#include "platform/engine/animator.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/sim/analytics_client.hpp"

namespace {

// Builds ground, character and pet by hand, and runs one frame before the test body starts. Tests
// then drive the pet through its public fields and aFTERME, in fixed steps of 0.02 s.
struct Pet : ::testing::Test, GameState {
  void SetUp() override {
    stv::SceneObject& ground = engine.create_object("Ground");
    ground.transform().set_position({0, -0.5f, 0});
    ground.add_component<stv::BoxCollider>().set_size({200, 1, 200});

    stv::SceneObject& c = engine.create_object("Character");
    c.set_tag("Character");
    character_body = &c.add_component<stv::RigidBody>();
    // The character has no collider to stand on, so gravity is off; its movement then comes from
    // the velocity a test sets.
    character_body->set_use_gravity(false);
    character_body->set_constraints(stv::kFreezeRotation);
    character_anim = &c.add_component<stv::Animator>();
    character = &c;

    stv::SceneObject& p = engine.create_object("Pet");
    p.transform().set_position({2, 1, 2});
    dog = &p.add_component<dogController>();
    dog->player = c;
    dog->playerAnim = character_anim;
    dog->dogAnimator = p.add_component<stv::Animator>();
    // The name given here is what balls() searches for, so the two must agree.
    dog->ballPrefab = {"Ball", [](stv::Engine& e) -> stv::SceneObject& {
                         stv::SceneObject& ball = e.create_object("Ball");
                         auto& body = ball.add_component<stv::RigidBody>();
                         body.drag = 1;
                         ball.add_component<stv::SphereCollider>().set_radius(0.1f);
                         return ball;
                       }};
    frames(1, 0.02f);
  }
  // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses none: 0.7
  // s is 35 frames.
  void seconds(double s) { frames(static_cast<int>(s * 50 + 0.5), 0.02f); }
  stv::Animator& pet_anim() { return *dog->dogAnimator; }
  int balls() { return static_cast<int>(engine.find_all("Ball").size()); }
  int collected() { return engine.service<stv::SimulatedAnalytics>().count("Dog_Collect_Ball"); }

  stv::SceneObject* character = nullptr;
  stv::RigidBody* character_body = nullptr;
  stv::Animator* character_anim = nullptr;
  dogController* dog = nullptr;
};

// With both flags false the pet is on its way back, the state in which reaching the player would
// count a collected ball.
TEST_F(Pet, WithoutAPlayerItNeitherMovesNorChangesState) {
  dog->player.reset();
  dog->isFollowingPlayer = false;
  dog->isFetchingBall = false;  // returning
  const stv::Vec3 before = dog->transform().position();
  seconds(1);
  EXPECT_EQ(dog->transform().position(), before);
  EXPECT_FALSE(dog->isFollowingPlayer);
  EXPECT_FALSE(dog->isFetchingBall);
  EXPECT_EQ(collected(), 0);
}

TEST_F(Pet, FollowsBesideTheCharacterWalkingOrRunningByItsSpeed) {
  struct Case {
    float speed;
    bool walking, running;
  };
  // Threshold 1: below 0.1 idle, up to the threshold a walk, exactly at it idle, above it a run.
  const Case cases[] = {{0, false, false},   {0.05f, false, false}, {0.1f, true, false},
                        {0.5f, true, false}, {1.0f, false, false},  {1.5f, false, true}};
  for (const Case& c : cases) {
    // Set again before the second frame, so the step that is checked starts from the exact speed.
    // The cases at 0.1 and 1.0 sit on a boundary, where a small change would give another
    // animation.
    character_body->set_velocity({c.speed, 0, 0});
    frames(1, 0.02f);
    character_body->set_velocity({c.speed, 0, 0});
    frames(1, 0.02f);
    EXPECT_EQ(pet_anim().get_bool("IsWalking"), c.walking) << "speed " << c.speed;
    EXPECT_EQ(pet_anim().get_bool("IsRunning"), c.running) << "speed " << c.speed;
  }
  // Standing still it settles on the follow point: 2 right, 2 ahead and 1 up of the character.
  engine.service<stv::PhysicsWorld>().teleport(*character, {10, 0, 10}, stv::Quat::identity());
  // The follow point is worked out after the wait, from wherever the character then is.
  seconds(3);
  const stv::Vec3 follow = character->transform().position() + stv::Vec3{2, 1, 2};
  EXPECT_LT(stv::distance(dog->transform().position(), follow), 0.01f);
}

// Follows one throw through its states: waiting for the release, fetching, returning, following.
// nextBall stays set from the callback until the pet is back, which is what blocks another throw
// meanwhile.
TEST_F(Pet, TheThrowFetchesTheBallAndBringsItBack) {
  dog->aFTERME();
  EXPECT_EQ(character_anim->triggers(), std::vector<std::string>{"BallThrow"});
  EXPECT_TRUE(dog->nextBall);
  EXPECT_EQ(SaveKeys::loadInterstitialAD.get(), 5);
  EXPECT_TRUE(dog->adShow);
  seconds(0.5);
  EXPECT_EQ(balls(), 0) << "the ball leaves the hand after 0.65 s";
  seconds(0.2);
  ASSERT_EQ(balls(), 1);
  EXPECT_TRUE(dog->isFetchingBall);
  EXPECT_FALSE(dog->isFollowingPlayer);
  EXPECT_TRUE(pet_anim().get_bool("IsRunning"));

  // The cap of 1000 frames is 20 s of game time, so a pet that never arrives fails the checks
  // below instead of hanging the test.
  for (int i = 0; i < 1000 && dog->isFetchingBall; ++i) frames(1, 0.02f);
  EXPECT_FALSE(dog->isFetchingBall);
  EXPECT_FALSE(dog->isFollowingPlayer) << "returning";
  frames(1, 0.02f);
  EXPECT_EQ(balls(), 0) << "caught";
  EXPECT_TRUE(dog->nextBall) << "no throw until the pet is back";

  // Arrival ends the cycle: following resumes, both throw flags clear, and the ball is counted
  // once.
  for (int i = 0; i < 1000 && !dog->isFollowingPlayer; ++i) frames(1, 0.02f);
  EXPECT_TRUE(dog->isFollowingPlayer);
  EXPECT_FALSE(dog->nextBall);
  EXPECT_FALSE(dog->adShow);
  EXPECT_EQ(collected(), 1);
}

// The second call comes at 0.2 s. Had it restarted the 0.65 s delay, the ball would appear only at
// 0.85 s, so one ball at 0.7 s shows the first throw kept its timing.
TEST_F(Pet, ASecondCallbackDuringAThrowStartsNoSecondBall) {
  dog->aFTERME();
  seconds(0.2);
  dog->aFTERME();
  seconds(0.5);
  EXPECT_EQ(balls(), 1);
  EXPECT_EQ(character_anim->triggers().size(), 1u);
  dog->aFTERME();  // while it fetches or brings the ball back
  // A third throw would release its ball at about 1.35 s; by 1.7 s the first ball is caught and no
  // other has appeared.
  seconds(1);
  EXPECT_EQ(balls(), 0);
  EXPECT_EQ(character_anim->triggers().size(), 1u);
}

// Losing the ball skips the return: the pet goes straight to following and nextBall clears. The
// second throw proves that the block is really lifted.
TEST_F(Pet, ABallThatVanishesWhileFetchedLetsThePetFollowAndThrowAgain) {
  dog->aFTERME();
  seconds(0.7);
  ASSERT_EQ(balls(), 1);
  engine.destroy(*dog->ball);
  seconds(0.1);
  EXPECT_TRUE(dog->isFollowingPlayer);
  EXPECT_FALSE(dog->isFetchingBall);
  EXPECT_FALSE(dog->nextBall);
  EXPECT_EQ(collected(), 0) << "nothing was brought back";

  dog->aFTERME();
  seconds(0.7);
  EXPECT_EQ(balls(), 1);
  EXPECT_EQ(character_anim->triggers().size(), 2u);
}

TEST_F(Pet, ACallbackWhileThePetIsHiddenThrowsNothing) {
  dog->object().set_active(false);
  // Marked after hiding the pet, so only lines written from the callback onward count.
  const size_t mark = log_mark();
  dog->aFTERME();
  seconds(1);
  EXPECT_TRUE(lines_since(mark).empty());
  EXPECT_EQ(balls(), 0);
  EXPECT_FALSE(dog->nextBall);
  EXPECT_TRUE(dog->adShow) << "the advert counter is written all the same";
}

// Switches the pet off and on in mid-fetch. Enabling must also clear nextBall, or later callbacks
// would be ignored with no ball left to fetch.
TEST_F(Pet, EnablingThePetForcesFollowingAndRemovesTheBall) {
  dog->aFTERME();
  seconds(0.7);
  ASSERT_EQ(balls(), 1);
  dog->object().set_active(false);
  dog->object().set_active(true);
  frames(1, 0.02f);
  EXPECT_EQ(balls(), 0);
  EXPECT_TRUE(dog->isFollowingPlayer);
  EXPECT_FALSE(dog->isFetchingBall);
  EXPECT_FALSE(dog->nextBall);
}

}  // namespace
