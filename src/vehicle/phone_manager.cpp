/*
 * Turns a choice on the car page into a vehicle with the player in it. CarClicked stores the
 * product number in tempInt, CanSpawnHere checks the spot, and a rewarded advert leads on to cALL.
 * From there delayed calls take over: CreateHeli schedules CreateNow, which places the vehicle and
 * hands it to the game controller, and DisableWannaWatch, which closes the phone. The spot itself
 * comes from PlayerSet, which follows the controller's player_changed event.
 */
#include "vehicle/phone_manager.hpp"

#include <string>

#include "ads/ads_package_handler.hpp"
#include "ads/analytics_events.hpp"
#include "core/game_controller.hpp"
#include "core/shown.hpp"
#include "core/world_bounds.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "vehicle/char_stats.hpp"
#include "vehicle/player_stats.hpp"
#include "wheel/auto_ad_with_spin.hpp"

namespace {

constexpr double kAfterReward = 1.0;
constexpr double kPlaceDelay = 0.15;
constexpr double kCloseDelay = 0.35;
const stv::Vec3 kRayLift{0, 0.5f, 0};

}  // namespace

void PhoneManager::start() {
  stv::single<PhoneManager>(engine()) = this;
  if (GameController* gc = GameController::instance.get())
    gc->player_changed.subscribe(*this, &PhoneManager::PlayerSet);
  // A call may come before the player first changes, so the spawn point is fetched once here as
  // well.
  PlayerSet();
}

// VehicleSwitch updates inCar before it raises the event, so the branch below sees the new state.
// If the active vehicle has no PlayerStats, the previous spawn point is kept.
void PhoneManager::PlayerSet() {
  GameController* gc = GameController::instance.get();
  if (!gc) return;
  if (gc->inCar) {
    stv::VehicleController* vehicle = engine().service<stv::VehicleManager>().active_player();
    if (PlayerStats* stats = vehicle ? vehicle->get_component<PlayerStats>() : nullptr)
      transformToInstantiateProduct = stats->Sp;
  } else {
    transformToInstantiateProduct = gc->TpsSp;
  }
}

void PhoneManager::CarClicked(int num) {
  tempInt = num;
  CallSingleCarOrBike();
}

void PhoneManager::CallSingleCarOrBike() {
  // Checked before the advert, so that nobody watches one for a blocked spot.
  if (!CanSpawnHere()) {
    show(ChangePostion);
    return;
  }
  if (AdsPackageHandler* ads = AdsPackageHandler::find())
    ads->ShowRewardedVideo(stv::weak_callback(*this, &PhoneManager::cALL));
}

bool PhoneManager::CanSpawnHere() {
  // Without a spawn point there is no place to check, and none to put a vehicle.
  const stv::SceneObject* spawn = transformToInstantiateProduct.get();
  if (!spawn) return false;
  const stv::Transform& at = spawn->transform();
  // Facing +z, forward (0,0,1) plus right (1,0,0) gives the direction (0.71, 0, 0.71); the ray of
  // 9 then reaches about 6.4 ahead and 6.4 to the right. A hit means the spot is taken.
  const stv::Vec3 diagonal = at.forward() + at.right();
  const stv::Vec3 direction = diagonal.magnitude() < 0.00001f ? stv::Vec3::zero() : diagonal.normalized();
  return !engine().service<stv::PhysicsWorld>().raycast(at.position() + kRayLift, direction, kClearance);
}

void PhoneManager::cALL() {
  invoke(&PhoneManager::CreateHeli, kAfterReward);
}

// Both delays count from here, so with kAfterReward the vehicle comes 1.15 s after cALL and the
// phone closes at 1.35 s, 0.2 s after the vehicle is placed.
void PhoneManager::CreateHeli() {
  invoke(&PhoneManager::CreateNow, kPlaceDelay);
  invoke(&PhoneManager::DisableWannaWatch, kCloseDelay);
}

void PhoneManager::CreateNow() {
  const int n = tempInt;
  if (n < 0 || n >= kProducts) return;
  if (n >= static_cast<int>(products.size()) || !products[static_cast<size_t>(n)]) {
    engine().log().error("PhoneManager \"" + object().path() + "\": no vehicle " + std::to_string(n) +
                         " on the car page; nothing is called.");
    return;
  }
  // Looked up again, since the spawn point may have gone during the advert and the delays.
  const stv::SceneObject* spawn = transformToInstantiateProduct.get();
  if (!spawn) {
    engine().log().error("PhoneManager \"" + object().path() + "\": no spawn point; nothing is called.");
    return;
  }
  const stv::Transform& at = spawn->transform();
  stv::SceneObject* clone =
      products[static_cast<size_t>(n)].instantiate(engine(), at.position(), at.rotation());
  PlayerStats* stats = clone ? clone->get_component<PlayerStats>() : nullptr;
  stv::VehicleController* vehicle = clone ? clone->get_component<stv::VehicleController>() : nullptr;
  if (!stats || !vehicle) {
    engine().log().error("PhoneManager \"" + object().path() + "\": vehicle " + std::to_string(n) +
                         " is not a player vehicle; nothing is called.");
    // The clone is already in the scene and would stay there as an unusable object.
    if (clone) engine().destroy(*clone);
    return;
  }
  hide(stats->BlueEnterZone);
  hide(stats->FreeCarCanvas);
  // Like the scene's own vehicles, a called one is put back on a road if it leaves the world.
  if (WorldBounds* bounds = engine().find_object_of_type<WorldBounds>())
    if (stv::RigidBody* body = clone->get_component<stv::RigidBody>()) bounds->watched.push_back(body);
  MyCar = vehicle;
  engine().service<stv::VehicleManager>().register_player(*vehicle);
  // VehicleSwitch looks for its vehicle in OutPos first and at the registered player second, so
  // both are set before the controller is told to enter.
  if (CharStats* character = CharStats::instance().get()) character->OutPos = stats;
  if (GameController* gc = GameController::instance.get()) gc->EnterAfterAd();
  // Products count from 0 and the event names from 1: product 0 logs "Car1".
  AnalyticsEvents::Log_Event("Car" + std::to_string(n + 1));
}

// Scheduled apart from CreateNow, so the phone also closes when no vehicle could be placed.
void PhoneManager::DisableWannaWatch() {
  hide(phone_frame);
  hide(mainScreen);
  hide(CarPanel);
  hide(PetPanel);
  if (AutoAdWithSpin* spin = AutoAdWithSpin::instance().get()) spin->AfterAd();
}

void PhoneManager::describe(stv::TypeBuilder<PhoneManager>& t) {
  t.field("tempInt", &PhoneManager::tempInt)
      .property("MyCar", std::function<std::string(const PhoneManager&)>([](const PhoneManager& p) {
                  const stv::VehicleController* car = p.MyCar.get();
                  return car ? car->object().name() : std::string();
                }))
      .op("PlayerSet", &PhoneManager::PlayerSet)
      .op("CarClicked", &PhoneManager::CarClicked)
      .op("CallSingleCarOrBike", &PhoneManager::CallSingleCarOrBike)
      .op("cALL", &PhoneManager::cALL)
      .op("CreateHeli", &PhoneManager::CreateHeli)
      .op("CreateNow", &PhoneManager::CreateNow)
      .op("DisableWannaWatch", &PhoneManager::DisableWannaWatch);
}
