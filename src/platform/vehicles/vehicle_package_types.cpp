/*
 * Adds the vehicle package's component types to the shared registry, each under the name given
 * here. A type added with a second template argument also names its base, which ties it to the
 * entry for VehicleComponent.
 */
#include "platform/vehicles/vehicle_package_types.hpp"

#include "platform/vehicles/aero_dynamics.hpp"
#include "platform/vehicles/ai_driver.hpp"
#include "platform/vehicles/axle.hpp"
#include "platform/vehicles/chase_camera.hpp"
#include "platform/vehicles/collision_particles.hpp"
#include "platform/vehicles/engine_sound.hpp"
#include "platform/vehicles/fuel_tank.hpp"
#include "platform/vehicles/mobile_inputs.hpp"
#include "platform/vehicles/steering_wheel.hpp"
#include "platform/vehicles/touch_control.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_dashboard.hpp"
#include "platform/vehicles/wheel.hpp"

namespace stv {

void register_vehicle_package_types() {
  Registry& r = registry();
  // The shared base goes in before the types that name it.
  r.add<VehicleComponent>("VehicleComponent");
  r.add<VehicleController, VehicleComponent>("VehicleController");
  r.add<Axle, VehicleComponent>("Axle");
  r.add<AeroDynamics, VehicleComponent>("AeroDynamics");
  r.add<CollisionParticles, VehicleComponent>("CollisionParticles");
  r.add<FuelTank, VehicleComponent>("FuelTank");
  r.add<EngineSound, VehicleComponent>("EngineSound");
  // From here on the types are added without naming a base. A new component type needs its own
  // line in this function to be registered with the others.
  r.add<Wheel>("Wheel");
  r.add<ChaseCamera>("ChaseCamera");
  r.add<AIDriver>("AIDriver");
  r.add<TouchControl>("TouchControl");
  r.add<SteeringWheel>("SteeringWheel");
  r.add<MobileInputs>("MobileInputs");
  r.add<VehicleDashboard>("VehicleDashboard");
}

}  // namespace stv
