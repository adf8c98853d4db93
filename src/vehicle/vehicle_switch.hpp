// The switch between walking and driving: control, cameras, HUDs, engine state, the indicator system and
// the world objects of each state. Getting in and out both run behind an interstitial.
#pragma once

#include <string_view>

#include "core/vehicle_entry.hpp"

class GameController;
class PlayerStats;

class VehicleSwitch final : public VehicleEntry {
 public:
  void EnterCar() override;
  void EnterAfterAd() override;
  void DeActiveChar() override;
  void ExitCar() override;
  void ExitAfterAd() override;
  void ActiveChar() override;
  void OffMesg() override;
  void CarPosReset() override;
  void iNTRtRUE() override;

  static void describe(stv::TypeBuilder<VehicleSwitch>&) {}

 private:
  GameController& gc() const;
  // The vehicle that the character stands at, or null with an error line naming `step`.
  PlayerStats* vehicle_at_character(std::string_view step);
  void show_world_objects(bool shown);

  // The vehicle being driven: the exit acts on the one that was entered.
  stv::Ref<PlayerStats> driven_;
};
