/*
 * Scores drifts frame by frame: update() compares the vehicle's heading with its velocity and
 * grows ScoreCounter while the slide lasts. Once it stops, ScoreCounterTimeout runs up to
 * TimeoutThreshold and bank() moves the chain into TotalScoreCounter; a slide resumed earlier
 * clears the timer and continues the same chain. The timer also marks a chain as banked: at or
 * past the threshold nothing more is banked until a new slide sets it back to 0.
 */
#include "missions/score_manager.hpp"

#include <algorithm>
#include <cmath>

#include "core/game_controller.hpp"
#include "core/save_data.hpp"
#include "core/shown.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "vehicle/char_stats.hpp"
#include "vehicle/player_stats.hpp"

float ScoreManager::drift_angle(stv::Vec3 forward, stv::Vec3 velocity) {
  forward.y = 0;
  velocity.y = 0;
  const double root = std::sqrt(static_cast<double>(forward.sqr_magnitude()) * velocity.sqr_magnitude());
  if (root < 1e-15) return 0;
  // Rounding can push the quotient slightly past 1, where acos gives NaN, hence the clamp. Heading
  // (0, 0, 1) with velocity (1, 0, 1) gives 1 / 1.414 = 0.707, which is 45 degrees.
  const double cosine = std::clamp(static_cast<double>(stv::dot(forward, velocity)) / root, -1.0, 1.0);
  return static_cast<float>(std::acos(cosine) * 57.29578);
}

void ScoreManager::awake() {
  stv::Ref<ScoreManager>& first = stv::single<ScoreManager>(engine());
  if (first && first.get() != this) {
    // A later duplicate removes its whole object, not just this component.
    engine().destroy(object());
    return;
  }
  first = this;
}

void ScoreManager::update() {
  const CharStats* character = CharStats::instance().get();
  const PlayerStats* walked_up_to = character ? character->OutPos.get() : nullptr;
  const stv::VehicleController* vehicle = walked_up_to ? walked_up_to->Player.get() : nullptr;
  // Without a vehicle the frame is skipped whole, so a chain and its timeout stay where they were.
  if (!vehicle) return;
  const auto* body = vehicle->get_component<stv::RigidBody>();
  const stv::Vec3 velocity = body ? body->velocity() : stv::Vec3{};
  const float speed = vehicle->speed();
  const GameController* gc = GameController::instance.get();
  const bool airborne = gc && gc->isInAir;
  const bool drifting = drift_angle(vehicle->transform().forward(), velocity) > DriftAngleOffset &&
                        speed >= DriftSpeed && !airborne;

  if (drifting) {
    isDrifting = true;
    StartCounterTimeout = false;
    ScoreCounterTimeout = 0;
    // The sum is cut to a whole number each frame: at 95 km/h a chain goes 0, 9, 18, because the
    // half is dropped every time.
    ScoreCounter = static_cast<int>(speed / 10.0f + static_cast<float>(ScoreCounter));
    set_text(ScoreText, std::to_string(ScoreCounter) + " M");
    show(ScoreBG);
    set_text(ScoreMultiplierText, ScoreMultiplier >= 2 ? "X" + std::to_string(ScoreMultiplier) : "");
    return;
  }
  StartCounterTimeout = true;
  isDrifting = false;
  if (ScoreCounterTimeout >= TimeoutThreshold) return;
  ScoreCounterTimeout += engine().time().delta_time;
  // Only the frame that crosses the threshold gets past both checks: 2.99 + 0.02 = 3.01 banks, and
  // the next frame returns at the first one.
  if (ScoreCounterTimeout < TimeoutThreshold) return;
  bank(true);
}

void ScoreManager::bank(bool pay) {
  // The multiplier raises the total but not the coins: a chain of 120 at X2 adds 240 to the total,
  // pays 40 coins and plays the cash effect.
  TotalScoreCounter += ScoreCounter * ScoreMultiplier;
  if (pay) {
    SaveData::Instance().add_coins(ScoreCounter / 3, {"ScoreManager.bank", PayCause::Play});
    if (ScoreCounter >= kCashChain)
      if (stv::UiParticles* effect = cash.get()) effect->play();
    set_text(ScoreMultiplierText, "");
  }
  ScoreCounter = 0;
  ScoreMultiplier = 1;
  set_text(TotalScoreText, std::to_string(TotalScoreCounter));
  set_text(ScoreText, "");
  hide(ScoreBG);
}

// Banks at once, paying nothing and leaving the multiplier text as it is.
void ScoreManager::EndCounting() {
  bank(false);
  ScoreCounterTimeout = TimeoutThreshold + 1;  // the timeout must not bank again
}

void ScoreManager::set_text(const stv::Ref<stv::Text>& text, std::string shown) {
  if (stv::Text* t = text.get()) t->text = std::move(shown);
}

void ScoreManager::describe(stv::TypeBuilder<ScoreManager>& t) {
  t.field("DriftAngleOffset", &ScoreManager::DriftAngleOffset)
      .field("DriftSpeed", &ScoreManager::DriftSpeed)
      .field("TimeoutThreshold", &ScoreManager::TimeoutThreshold)
      .field("ScoreCounter", &ScoreManager::ScoreCounter)
      .field("ScoreMultiplier", &ScoreManager::ScoreMultiplier)
      .field("TotalScoreCounter", &ScoreManager::TotalScoreCounter)
      .field("ScoreCounterTimeout", &ScoreManager::ScoreCounterTimeout)
      .field("StartCounterTimeout", &ScoreManager::StartCounterTimeout)
      .field("isDrifting", &ScoreManager::isDrifting)
      .op("IncreaseMultiplier", &ScoreManager::IncreaseMultiplier)
      .op("EndCounting", &ScoreManager::EndCounting);
}
