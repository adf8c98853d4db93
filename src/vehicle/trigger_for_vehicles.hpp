// An area of parked vehicles that wake while the player (on foot or at the wheel of a player vehicle)
// is inside and sleep again when the player leaves; the vehicle being driven always stays awake.
#pragma once

#include <vector>

#include "platform/engine/engine.hpp"

class TriggerForVehicles : public stv::Component {
 public:
  std::vector<stv::Ref<stv::SceneObject>> Vehicles;
  bool Onetime = false;  // true while the area is active

  void on_trigger_enter(stv::Collider& other) override;
  void on_trigger_exit(stv::Collider& other) override;

  void SetVehiclesActive(bool active);
  static bool IsCharacterOrActivePlayer(stv::Collider& other);
  static bool CanVehicleStayActive(const stv::SceneObject& vehicle);

  static void describe(stv::TypeBuilder<TriggerForVehicles>& t);
};
