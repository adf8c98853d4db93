// The drift scorer: while enabled (the player is in a vehicle) it watches the vehicle the character last
// walked up to. A fast sideways slide on the ground builds a chain score; a few seconds after the slide
// ends the chain is banked into the scene's total, and a third of it is paid in coins.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/engine/math.hpp"
#include "platform/engine/single.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_particles.hpp"

class ScoreManager : public stv::Component {
 public:
  // The first one created.
  static stv::Ref<ScoreManager>& instance() { return stv::single<ScoreManager>(); }

  static constexpr int kCashChain = 101;  // a banked chain this long plays the cash effect

  float DriftAngleOffset = 30;
  float DriftSpeed = 80;  // km/h
  float TimeoutThreshold = 3;
  stv::Ref<stv::Text> ScoreText;
  stv::Ref<stv::SceneObject> ScoreBG;
  stv::Ref<stv::Text> TotalScoreText;
  stv::Ref<stv::Text> ScoreMultiplierText;
  int ScoreCounter = 0;
  int ScoreMultiplier = 1;
  int TotalScoreCounter = 0;
  float ScoreCounterTimeout = 0;
  bool StartCounterTimeout = false;
  bool isDrifting = false;
  stv::Ref<stv::UiParticles> cash;

  // The unsigned angle in degrees between a vehicle's heading and its motion, both flattened onto the
  // ground; 0 when either is (nearly) zero.
  static float drift_angle(stv::Vec3 forward, stv::Vec3 velocity);

  void awake() override;
  void update() override;
  void IncreaseMultiplier() { ++ScoreMultiplier; }
  void EndCounting();

  static void describe(stv::TypeBuilder<ScoreManager>& t);

 private:
  void bank(bool pay);
  void set_text(const stv::Ref<stv::Text>& text, std::string shown);
};
