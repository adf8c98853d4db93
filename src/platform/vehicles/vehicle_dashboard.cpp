/*
 * Copies the active vehicle's NOS gauge to the HUD image every frame.
 */
#include "platform/vehicles/vehicle_dashboard.hpp"

#include "platform/engine/engine.hpp"
#include "platform/ui/image.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"

namespace stv {

void VehicleDashboard::update() {
  Image* gauge = nos_gauge.get();
  VehicleController* car = engine().service<VehicleManager>().active_player();
  // With no active vehicle the image keeps its last fill.
  if (gauge && car) gauge->set_fill_amount(car->nos_gauge());
}

void VehicleDashboard::describe(TypeBuilder<VehicleDashboard>& t) {
  t.property<bool>("has_nos_gauge", [](const VehicleDashboard& d) { return static_cast<bool>(d.nos_gauge); });
}

}  // namespace stv
