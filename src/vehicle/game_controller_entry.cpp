// Getting into and out of vehicles: both run behind an interstitial, and the switch moves control,
// cameras, HUDs, engine state, the indicator system and the free-roam world objects between walking
// and driving. These controller operations live beside the vehicle components they drive, so that the
// controller's own folder never includes the vehicle folder (which calls into the controller).
#include "core/game_controller.hpp"
#include "core/shown.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/chase_camera.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "vehicle/char_stats.hpp"
#include "vehicle/player_stats.hpp"

namespace {

constexpr float kMaxExitSpeed = 10;  // in the package's speed unit
constexpr double kExitMessageTime = 1.0;
constexpr double kResetLockTime = 2.0;

stv::VehicleController* controller_of(PlayerStats& stats) {
  if (stv::VehicleController* v = stats.Player.get()) return v;
  return stats.get_component<stv::VehicleController>();
}

void switch_component(const stv::Ref<stv::Component>& c, bool on) {
  if (stv::Component* component = c.get()) component->set_enabled(on);
}

// Stops the body of `o` dead.
void stop_body(stv::SceneObject& o) {
  if (auto* body = o.get_component<stv::RigidBody>()) {
    body->set_velocity({});
    body->set_angular_velocity({});
  }
}

// The vehicle is parked again: no control, engine off, its prompts back, the game's behaviours on it idle.
void park(PlayerStats& stats) {
  stv::VehicleController* vehicle = controller_of(stats);
  stats.camShake = false;
  stats.IsRayCasting = false;
  if (vehicle) {
    vehicle->can_control = false;
    vehicle->set_enabled(false);
  }
  hide(stats.CarSoundPrefab);
  show(stats.FreeCarCanvas);
  show(stats.BlueEnterZone);
  stats.set_enabled(false);
  if (vehicle) vehicle->stop_engine();
}

}  // namespace

PlayerStats* GameController::vehicle_at_character(std::string_view step) {
  if (CharStats* character = CharStats::instance().get())
    if (PlayerStats* stats = character->OutPos.get()) return stats;
  if (stv::VehicleController* active = engine().service<stv::VehicleManager>().active_player())
    if (auto* stats = active->get_component<PlayerStats>()) return stats;
  engine().log().error("GameController \"" + object().path() + "\": no vehicle at the character; " +
                       std::string(step) + " is skipped.");
  return nullptr;
}

void GameController::EnterCar() {
  AdsPackageHandler* ads = HANDLER.get();
  if (!ads) return;
  // The switch comes about 1.8 s later: it acts on the vehicle the player pressed for, if it is still there.
  CharStats* character = CharStats::instance().get();
  stv::Ref<PlayerStats> pressed_for = character ? character->OutPos : stv::Ref<PlayerStats>();
  ads->ShowInt(
      [self = stv::Ref<GameController>(this), pressed_for] {
        GameController* gc = self.get();
        if (!gc) return;
        PlayerStats* stats = pressed_for.get();
        if (!stats) {
          gc->engine().log().plain("GameController: the vehicle to enter is gone; the player stays on foot.");
          return;
        }
        if (CharStats* c = CharStats::instance().get()) c->OutPos = stats;
        if (stv::VehicleController* vehicle = controller_of(*stats))
          gc->engine().service<stv::VehicleManager>().register_player(*vehicle);
        gc->EnterAfterAd();
      },
      false);
}

void GameController::EnterAfterAd() {
  PlayerStats* stats = vehicle_at_character("getting into a vehicle");
  if (!stats) return;
  stv::VehicleController* vehicle = controller_of(*stats);
  CharStats* character = CharStats::instance().get();
  // A vehicle called while driving another: the old one is left parked, as getting out leaves it.
  if (PlayerStats* old = driven_.get(); inCar && old && old != stats) park(*old);

  show(RccCanvas);
  show(Rcc_cam);
  hide(TpsCam);
  hide(TpsCanvas);

  if (vehicle) {
    engine().service<stv::VehicleManager>().register_player(*vehicle);
    vehicle->set_enabled(true);
  }
  stats->set_enabled(true);
  if (vehicle) vehicle->start_engine();

  show(stats->CarSoundPrefab);
  hide(stats->FreeCarCanvas);
  hide(stats->BlueEnterZone);

  if (vehicle) vehicle->can_control = true;

  if (character) {
    stats->Camera = character->Camera;
    stats->StressReceiver1 = character->StressReceiver1;
  }
  if (stv::ChaseCamera* camera = stats->Camera.get()) {
    camera->TPSDistance = stats->Distance;
    camera->TPSHeight = stats->Height;
    camera->TPSPitch = stats->Pitch;
  }
  stats->camShake = true;
  stats->IsRayCasting = true;

  switch_component(Manager, true);
  DeActiveChar();
  if (stv::IndicatorSystem* indicators = Shyshtem_HUd.get())
    indicators->set_player(CarCam, stv::Ref<stv::SceneObject>(stats->object()));
  show_world_objects(true);
  inCar = true;
  driven_ = stats;
  player_changed.raise();
  log_event("CarEnter_Name" + stats->CarName);
  log_event("Car_Enter");
}

void GameController::DeActiveChar() {
  stv::SceneObject* character = CharPlayer.get();
  if (!character) return;
  stop_body(*character);
  character->set_active(false);
}

void GameController::ExitCar() {
  stv::VehicleController* vehicle = engine().service<stv::VehicleManager>().active_player();
  if (vehicle && vehicle->speed() > kMaxExitSpeed) {
    stv::SceneObject* message = CarSpeedExit.get();
    if (message && !message->active_self()) {
      message->set_active(true);
      invoke(&GameController::OffMesg, kExitMessageTime);
    }
    return;
  }
  if (AdsPackageHandler* ads = HANDLER.get())
    ads->ShowInt(stv::weak_callback(*this, &GameController::ExitAfterAd), false);
}

void GameController::ExitAfterAd() {
  PlayerStats* stats = driven_ ? driven_.get() : vehicle_at_character("getting out of the vehicle");
  if (!stats) return;

  hide(RccCanvas);
  hide(Rcc_cam);
  show(TpsCam);
  show(TpsCanvas);

  // The shake and the ground probe stop before the drift manager does.
  stats->camShake = false;
  stats->IsRayCasting = false;
  switch_component(Manager, false);
  park(*stats);
  engine().service<stv::VehicleManager>().deregister_player();

  ActiveChar();
  if (stv::IndicatorSystem* indicators = Shyshtem_HUd.get()) indicators->set_player(CharCam, CharPlayer);
  show_world_objects(false);
  inCar = false;
  driven_.reset();
  player_changed.raise();
  log_event("Car_Exit");
}

void GameController::ActiveChar() {
  stv::SceneObject* character = CharPlayer.get();
  if (!character) return;
  stop_body(*character);
  PlayerStats* stats = driven_ ? driven_.get() : vehicle_at_character("placing the character");
  if (stv::SceneObject* out = stats ? stats->getOutPos.get() : nullptr) {
    const stv::Transform& at = out->transform();
    if (auto* body = character->get_component<stv::RigidBody>())
      body->teleport(at.position(), at.rotation(), false);
    else
      character->transform().set_position_and_rotation(at.position(), at.rotation());
  }
  character->set_active(true);
}

void GameController::OffMesg() {
  hide(CarSpeedExit);
}

void GameController::CarPosReset() {
  if (stv::VehicleController* vehicle = engine().service<stv::VehicleManager>().active_player())
    if (auto* stats = vehicle->get_component<PlayerStats>()) stats->ResetCar();
  if (stv::Button* reset = RESET.get()) reset->interactable = false;
  invoke(&GameController::iNTRtRUE, kResetLockTime);
}

void GameController::iNTRtRUE() {
  if (stv::Button* reset = RESET.get()) reset->interactable = true;
}

void GameController::show_world_objects(bool shown) {
  set_shown(Retry_Cam, shown);
  set_shown(StarterTriggers, shown);
  set_shown(Collectable, shown);
  set_shown(SpeedCheck, shown);
  set_shown(ParkingPoint, shown);
}
