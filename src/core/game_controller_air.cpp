// Air time paid in coins, the jump boost, and the speed-camera displays.
#include <charconv>
#include <cmath>

#include "core/game_controller.hpp"
#include "core/save_data.hpp"
#include "core/save_keys.hpp"
#include "core/shown.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"

namespace {

constexpr float kPaidAfter = 1.0f;  // seconds of flight before anything is paid
constexpr int kCoinsPerSecond = 2;
// A body of mass 1200 gains 12000 / 1200 = 10 units of upward speed; a heavier one gains less.
constexpr float kJumpImpulse = 12000;  // mass times velocity, straight up
constexpr double kJumpLockTime = 2.0;
constexpr int kJumpsPerAdvert = 2;

// The shortest decimal text that reads back as v (1.25, 0.5, 2).
std::string shortest(float v) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return std::string(buffer, end);
}

}  // namespace

// Starts a new flight and arms its payment. The duration goes back to zero so that a hop too short
// to be measured cannot be paid for the flight before it.
void GameController::StartAirTimeCalculation() {
  airTimeStart = static_cast<float>(engine().time().time);
  airTimeDuration = 0;
  GiveAirTimeCash = true;
  isCalculatingAirTime = false;
}

// Nothing is shown until the flight has lasted minAirTimeThreshold; from then on the flag lets
// each call update the text. A flight of 1.237 seconds shows as 1.24.
void GameController::UpdateAirTime() {
  const float flown = static_cast<float>(engine().time().time) - airTimeStart;
  if (!isCalculatingAirTime) {
    if (flown < minAirTimeThreshold) return;
    isCalculatingAirTime = true;
  }
  // Two decimals, halves to the even neighbour (the default rounding mode).
  airTimeDuration = std::nearbyint(flown * 100.0f) / 100.0f;
  if (stv::Text* text = AirTimeTxt.get()) text->text = shortest(airTimeDuration);
  show(AirTimeTxtOBj);
}

// The rounded figure on display is replaced by the exact flight time before paying. Only whole
// seconds count: 2.9 seconds pay 2 * 2 = 4 coins, and exactly 1 second pays nothing. Clearing
// GiveAirTimeCash keeps a second stop from paying the same flight again.
void GameController::StopAirTimeCalculation() {
  if (isCalculatingAirTime && airTimeDuration >= minAirTimeThreshold)
    airTimeDuration = static_cast<float>(engine().time().time) - airTimeStart;
  isCalculatingAirTime = false;
  if (GiveAirTimeCash && airTimeDuration > kPaidAfter) {
    SaveData& save = SaveData::Instance();
    save.add_coins(static_cast<int>(airTimeDuration) * kCoinsPerSecond,
                   {"GameController.StopAirTimeCalculation", PayCause::Play});
    GiveAirTimeCash = false;
  }
  hide(AirTimeTxtOBj);
}

// The button is locked on both paths and comes back after two seconds. Without a stored jump the
// press only asks for the advert; its reward adds jumps but makes none, so the player has to press
// again.
void GameController::CarJump() {
  if (stv::Button* jump = JumpBtn.get()) jump->interactable = false;
  if (SaveKeys::JumpCar.get() <= 0) {
    if (AdsPackageHandler* ads = HANDLER.get())
      ads->ShowInt(stv::weak_callback(*this, &GameController::GiveReward), false);
  } else {
    if (stv::VehicleController* vehicle = engine().service<stv::VehicleManager>().active_player())
      if (stv::RigidBody* body = vehicle->rigid_body())
        body->add_force(stv::Vec3::up() * kJumpImpulse, stv::ForceMode::Impulse);
    SaveKeys::JumpCar.add(-1, {"GameController.CarJump"});
    CarJumpValue();
  }
  invoke(&GameController::JumpInteractable, kJumpLockTime);
  log_event("GP_Car_Jump_Click");
}

void GameController::JumpInteractable() {
  if (stv::Button* jump = JumpBtn.get()) jump->interactable = true;
}

// The count is stored first and the label refreshed afterwards, as CarJumpValue reads the stored
// count: from 0 it goes to 2, the label changes from "AD" to "2" and the purchase button is
// hidden.
void GameController::GiveReward() {
  SaveKeys::JumpCar.add(kJumpsPerAdvert, {"GameController.GiveReward", PayCause::Advert});
  if (GameController* gc = instance.get()) gc->CarJumpValue();
}

void GameController::CaptureSpeedShow(int Value, int ReqSpeed) {
  show(CaptureSpeedPanel);
  if (stv::Text* t = CapturedSpeed.get()) t->text = std::to_string(Value);
  if (stv::Text* t = RequireSpeed.get()) t->text = "/" + std::to_string(ReqSpeed);
}

void GameController::CaptureSlowSpeedShow(int Value, int ReqSpeed) {
  show(SlowSpeedBar);
  if (stv::Text* t = CapSlowSpeed.get()) t->text = std::to_string(Value);
  if (stv::Text* t = Req.get()) t->text = "/" + std::to_string(ReqSpeed);
}
