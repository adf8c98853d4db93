/*
 * Enters the vehicle component classes in the shared type registry, each under a string equal to
 * its class name.
 */
#include "vehicle/vehicle_types.hpp"

#include "vehicle/char_stats.hpp"
#include "vehicle/coll_controller.hpp"
#include "vehicle/dog_controller.hpp"
#include "vehicle/dog_id.hpp"
#include "vehicle/drive_button.hpp"
#include "vehicle/health_manager.hpp"
#include "vehicle/move_to_ground.hpp"
#include "vehicle/phone_manager.hpp"
#include "vehicle/player_stats.hpp"
#include "vehicle/pole_destroy.hpp"
#include "vehicle/renderer_materials.hpp"
#include "vehicle/stress_receiver.hpp"
#include "vehicle/traffic_data.hpp"
#include "vehicle/trigger_for_vehicles.hpp"
#include "vehicle/vehicle_switch.hpp"

// A new component needs its header included above and its own add call here; the string is given
// separately, so renaming a class does not rename its entry.
void register_vehicle_types() {
  stv::Registry& r = stv::registry();
  r.add<PlayerStats>("PlayerStats");
  r.add<StressReceiver>("StressReceiver");
  r.add<RendererMaterials>("RendererMaterials");
  r.add<CharStats>("CharStats");
  r.add<DogId>("DogId");
  r.add<DriveButton, stv::TouchControl>("DriveButton");
  r.add<dogController>("dogController");
  r.add<PhoneManager>("PhoneManager");
  r.add<TriggerForVehicles>("TriggerForVehicles");
  r.add<MoveToGround>("MoveToGround");
  r.add<PoleDestroy>("PoleDestroy");
  r.add<TrafficData>("TrafficData");
  r.add<HealthManager>("HealthManager");
  r.add<Coll_Controller>("Coll_Controller");
  // Collectables and DoubleRewardButton have no include named after them; their declarations
  // arrive through one of the headers above.
  r.add<Collectables>("Collectables");
  r.add<DoubleRewardButton>("DoubleRewardButton");
  r.add<VehicleSwitch>("VehicleSwitch");
}
