// The companion pet: it walks beside the character, runs after the ball the character throws (behind an
// interstitial) and brings it back.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/engine/prefab.hpp"

namespace stv {
class Animator;
class AudioSource;
}  // namespace stv

class dogController : public stv::Component {
 public:
  stv::Ref<stv::SceneObject> player;
  stv::Ref<stv::Animator> playerAnim;
  float distanceFromPlayer = 2;
  float forwardDistance = 2;
  float upwardDistance = 1;
  float walkSpeedThreshold = 1;
  float followSpeed = 5;
  float fetchSpeed = 10;
  float returnSpeed = 5;
  stv::Ref<stv::Animator> dogAnimator;
  stv::Ref<stv::SceneObject> ball;
  stv::Prefab ballPrefab;
  bool isFollowingPlayer = true;
  bool isFetchingBall = false;
  bool nextBall = false;
  stv::Ref<stv::AudioSource> dogSound;
  bool adShow = false;

  void on_enable() override;
  void fixed_update() override;

  void ballThrowing();
  void aFTERME();
  stv::Routine ThrowBall();

  static void describe(stv::TypeBuilder<dogController>& t);

 private:
  void follow(stv::SceneObject& character, float dt);
  void fetch(float dt);
  void go_back(stv::SceneObject& character, float dt);
  void animate(bool walking, bool running);
  void back_to_following();
};
