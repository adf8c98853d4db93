// The common base of the vehicle package's components.
#pragma once

#include "platform/engine/component.hpp"

namespace stv {

class VehicleController;
struct VehicleHooks;

class VehicleComponent : public Component {
 public:
  // The game's per-vehicle data (VehicleHooks::find_player_stats), filled by the components that need it.
  Ref<Component> playerStats;

  // The vehicle this part belongs to (see controller()).
  VehicleController* vehicle() const { return controller(); }

  static void describe(TypeBuilder<VehicleComponent>& t);

 protected:
  // The controller of this vehicle: on this object or the nearest parent (found once, then kept while
  // it lives: a vehicle's parts are not moved between vehicles).
  VehicleController* controller() const;
  VehicleHooks& hooks() const;
  void find_player_stats();

 private:
  mutable Ref<VehicleController> controller_;
  mutable VehicleHooks* hooks_ = nullptr;  // a service: it outlives every component
};

}  // namespace stv
