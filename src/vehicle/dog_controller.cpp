/*
 * Moves the pet through three states in the fixed step: following, fetching the ball, and going
 * back, which is the state when both flags are down. A throw starts in ballThrowing, whose advert
 * callback aFTERME starts the ThrowBall routine; its release switches the pet to fetching.
 * Catching the ball leads to going back, and arrival returns it to following. `nextBall` stays up
 * from the wind-up until then, so throws cannot overlap.
 */
#include "vehicle/dog_controller.hpp"

#include <algorithm>

#include "ads/ads_package_handler.hpp"
#include "core/save_keys.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/engine/animator.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/sdk/analytics_client.hpp"

namespace {

constexpr float kIdleSpeed = 0.1f;    // below this the character counts as standing
constexpr float kCaughtReach = 0.5f;  // how near the ball point the pet catches it
constexpr float kHomeReach = 0.1f;    // how near the return point the pet is back
constexpr float kThrowImpulse = 10;
// The two waits add up: the ball leaves 0.65 s after the throw animation is triggered.
constexpr double kWindUp = 0.5;
constexpr double kBarkToRelease = 0.15;
constexpr int kInterstitialsAfterThrow = 5;

const stv::Vec3 kWorldUp = stv::Vec3::up();

}  // namespace

// The pet may have been disabled in the middle of a fetch, so it starts afresh beside the
// character and a leftover ball is removed.
void dogController::on_enable() {
  nextBall = false;
  isFollowingPlayer = true;
  isFetchingBall = false;
  if (stv::SceneObject* b = ball.get()) engine().destroy(*b);
  ball.reset();
}

void dogController::fixed_update() {
  stv::SceneObject* character = player.get();
  if (!character) return;
  const float dt = engine().time().fixed_delta_time;
  // Following is tested first, so it must be lowered for either of the other states to run.
  if (isFollowingPlayer)
    follow(*character, dt);
  else if (isFetchingBall)
    fetch(dt);
  else
    go_back(*character, dt);
}

void dogController::follow(stv::SceneObject& character, float dt) {
  const stv::Transform& at = character.transform();
  const stv::Vec3 target = at.position() + at.forward() * forwardDistance + at.right() * distanceFromPlayer +
                           at.up() * upwardDistance;
  stv::Transform& self = transform();
  // The pet covers a share of the remaining gap each step: at speed 5 and a 0.02 s step, a tenth
  // of it. The upper clamp keeps a long step or high speed from carrying it past the target.
  const float k = std::clamp(followSpeed * dt, 0.0f, 1.0f);
  self.set_position(self.position() + (target - self.position()) * k);
  self.set_rotation(at.rotation());

  const stv::RigidBody* body = character.get_component<stv::RigidBody>();
  // The gait comes from the character's speed, not the pet's own; a character without a rigid body
  // counts as standing.
  const float speed = body ? body->velocity().magnitude() : 0.0f;
  if (speed >= kIdleSpeed && speed < walkSpeedThreshold)
    animate(true, false);
  else
    animate(false, speed > walkSpeedThreshold);
}

void dogController::fetch(float dt) {
  stv::SceneObject* b = ball.get();
  if (!b) {
    // The ball went without being caught: waiting for it would leave the pet stuck with no throw possible.
    back_to_following();
    return;
  }
  // World up is used because a rolling ball turns its own axes, which would swing the target
  // around it.
  const stv::Vec3 target = b->transform().position() + kWorldUp * upwardDistance;
  stv::Transform& self = transform();
  self.set_position(stv::move_towards(self.position(), target, fetchSpeed * dt));
  animate(false, true);
  if (stv::distance(self.position(), target) < kCaughtReach) {
    // With both flags down, the next fixed step goes to go_back.
    isFetchingBall = false;
    engine().destroy(*b);
    ball.reset();
    isFollowingPlayer = false;
  }
}

// The target leaves out the sideways offset, so the pet comes back to a point straight ahead of
// the character; follow then eases it over to its usual side.
void dogController::go_back(stv::SceneObject& character, float dt) {
  const stv::Transform& at = character.transform();
  const stv::Vec3 target = at.position() + at.forward() * forwardDistance + kWorldUp * upwardDistance;
  stv::Transform& self = transform();
  self.set_position(stv::move_towards(self.position(), target, returnSpeed * dt));
  self.look_at(at.position());
  animate(false, true);
  if (stv::distance(self.position(), target) <= kHomeReach) {
    back_to_following();
    engine().service<stv::AnalyticsClient>().log_event("Dog_Collect_Ball");
  }
}

// Lowering `nextBall` makes a new throw possible, and lowering `adShow` lets the next advert
// callback set the stored interstitial count again.
void dogController::back_to_following() {
  adShow = false;
  nextBall = false;
  isFollowingPlayer = true;
  isFetchingBall = false;
}

// Both flags are written each time, so a change of gait never leaves the previous one switched on.
void dogController::animate(bool walking, bool running) {
  if (stv::Animator* a = dogAnimator.get()) {
    a->set_bool("IsWalking", walking);
    a->set_bool("IsRunning", running);
  }
}

void dogController::ballThrowing() {
  if (AdsPackageHandler* ads = AdsPackageHandler::find())
    ads->ShowInt(stv::weak_callback(*this, &dogController::aFTERME), false);
}

void dogController::aFTERME() {
  // The advert's callback comes later; a pet hidden meanwhile (its character got into a vehicle) throws
  // nothing.
  if (!nextBall && !ball.get() && object().active_in_hierarchy()) start_routine(ThrowBall());
  if (!adShow) {
    SaveKeys::loadInterstitialAD.set(kInterstitialsAfterThrow);
    adShow = true;
  }
}

stv::Routine dogController::ThrowBall() {
  if (stv::Animator* a = playerAnim.get()) a->set_trigger("BallThrow");
  // Raised before the first wait, so a second advert callback during the wind-up starts no other
  // throw.
  nextBall = true;
  co_await stv::seconds(kWindUp);
  if (stv::AudioSource* bark = dogSound.get()) bark->play();
  co_await stv::seconds(kBarkToRelease);
  // Looked up after the waits: the character may have gone meanwhile, and the ball must leave from
  // where it stands now.
  stv::SceneObject* character = player.get();
  if (!character) {
    nextBall = false;  // nobody to throw: the throw is offered again
    co_return;
  }
  const stv::Transform& at = character->transform();
  stv::SceneObject* thrown =
      ballPrefab.instantiate(engine(), at.position() + at.forward() * 2 + kWorldUp, stv::Quat::identity());
  if (!thrown) {
    engine().log().error("dogController \"" + object().path() + "\": no ball template; nothing is thrown.");
    nextBall = false;
    co_return;
  }
  ball = thrown;
  // An impulse changes speed by its size divided by the mass: 10 gives a ball of mass 1 a speed of
  // 10, and one of mass 2 a speed of 5.
  if (auto* body = thrown->get_component<stv::RigidBody>())
    body->add_force(at.forward() * kThrowImpulse, stv::ForceMode::Impulse);
  // Switched only once the ball exists; until then the pet keeps following, and a failed throw
  // leaves it doing so.
  isFollowingPlayer = false;
  isFetchingBall = true;
}

void dogController::describe(stv::TypeBuilder<dogController>& t) {
  t.field("distanceFromPlayer", &dogController::distanceFromPlayer)
      .field("forwardDistance", &dogController::forwardDistance)
      .field("upwardDistance", &dogController::upwardDistance)
      .field("walkSpeedThreshold", &dogController::walkSpeedThreshold)
      .field("followSpeed", &dogController::followSpeed)
      .field("fetchSpeed", &dogController::fetchSpeed)
      .field("returnSpeed", &dogController::returnSpeed)
      .field("isFollowingPlayer", &dogController::isFollowingPlayer)
      .field("isFetchingBall", &dogController::isFetchingBall)
      .field("nextBall", &dogController::nextBall)
      .field("adShow", &dogController::adShow)
      .property("ballInWorld", std::function<bool(const dogController&)>(
                                   [](const dogController& d) { return d.ball.get() != nullptr; }))
      .op("ballThrowing", &dogController::ballThrowing)
      .op("aFTERME", &dogController::aFTERME);
}
