// Getting into and out of vehicles: the switch on this object does it.
#include "core/game_controller.hpp"
#include "core/vehicle_entry.hpp"

// The switch is looked up anew on each call, on the controller's own object only. Null means the
// error line is already written, so the operations below simply return.
VehicleEntry* GameController::vehicle_entry(std::string_view step) {
  if (auto* entry = object().get_component<VehicleEntry>()) return entry;
  engine().log().error("GameController \"" + object().path() + "\": no vehicle switch on its object; " +
                       std::string(step) + " is skipped.");
  return nullptr;
}

void GameController::EnterCar() {
  if (VehicleEntry* e = vehicle_entry("getting into a vehicle")) e->EnterCar();
}
// Passes the same step text as EnterCar, so the error line alone does not tell which of the two
// was called; the same holds for ExitCar and ExitAfterAd.
void GameController::EnterAfterAd() {
  if (VehicleEntry* e = vehicle_entry("getting into a vehicle")) e->EnterAfterAd();
}
void GameController::DeActiveChar() {
  if (VehicleEntry* e = vehicle_entry("hiding the character")) e->DeActiveChar();
}
void GameController::ExitCar() {
  if (VehicleEntry* e = vehicle_entry("getting out of the vehicle")) e->ExitCar();
}
void GameController::ExitAfterAd() {
  if (VehicleEntry* e = vehicle_entry("getting out of the vehicle")) e->ExitAfterAd();
}
void GameController::ActiveChar() {
  if (VehicleEntry* e = vehicle_entry("placing the character")) e->ActiveChar();
}
void GameController::OffMesg() {
  if (VehicleEntry* e = vehicle_entry("hiding the exit message")) e->OffMesg();
}
void GameController::CarPosReset() {
  if (VehicleEntry* e = vehicle_entry("resetting the vehicle")) e->CarPosReset();
}
void GameController::iNTRtRUE() {
  if (VehicleEntry* e = vehicle_entry("unlocking the reset button")) e->iNTRtRUE();
}
