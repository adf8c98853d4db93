/*
 * Wakes the listed vehicles when a character or a player vehicle with a running controller enters,
 * and puts them to sleep when one leaves. Onetime pairs the two events: an enter counts only while
 * it is clear and an exit only while it is set, so a second enter before an exit changes nothing.
 */
#include "vehicle/trigger_for_vehicles.hpp"

#include "platform/physics/collider.hpp"
#include "platform/vehicles/vehicle_controller.hpp"

void TriggerForVehicles::on_trigger_enter(stv::Collider& other) {
  if (Onetime || !IsCharacterOrActivePlayer(other)) return;
  SetVehiclesActive(true);
  Onetime = true;
}

void TriggerForVehicles::on_trigger_exit(stv::Collider& other) {
  if (!Onetime || !IsCharacterOrActivePlayer(other)) return;
  SetVehiclesActive(false);
  Onetime = false;
}

void TriggerForVehicles::SetVehiclesActive(bool active) {
  for (const stv::Ref<stv::SceneObject>& ref : Vehicles) {
    stv::SceneObject* vehicle = ref.get();
    if (!vehicle) continue;
    // Waking has no condition; sleeping skips a vehicle that is being driven.
    if (active)
      vehicle->set_active(true);
    else if (!CanVehicleStayActive(*vehicle))
      vehicle->set_active(false);
  }
}

bool TriggerForVehicles::IsCharacterOrActivePlayer(stv::Collider& other) {
  const stv::SceneObject& o = other.object();
  if (o.compare_tag("Character")) return true;
  if (!o.compare_tag("Player")) return false;
  // A parked player vehicle has its controller switched off: pushing it in does not wake the area.
  const auto* vehicle = o.get_component_in_parent<stv::VehicleController>();
  return vehicle && vehicle->enabled();
}

// Looks on the vehicle object itself, whereas the entry check searches upwards from the collider.
// A vehicle without a controller may not stay awake.
bool TriggerForVehicles::CanVehicleStayActive(const stv::SceneObject& vehicle) {
  const auto* controller = vehicle.get_component<stv::VehicleController>();
  return controller && controller->enabled() && controller->can_control;
}

void TriggerForVehicles::describe(stv::TypeBuilder<TriggerForVehicles>& t) {
  t.field("Onetime", &TriggerForVehicles::Onetime)
      .op("SetVehiclesActive", &TriggerForVehicles::SetVehiclesActive);
}
