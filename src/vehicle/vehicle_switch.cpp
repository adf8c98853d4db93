/*
 * Moves the player between walking and driving. EnterCar and ExitCar check the request and show an
 * interstitial; EnterAfterAd and ExitAfterAd then do the switch, exchanging cameras and canvases,
 * starting or parking the vehicle and hiding or placing the character. driven_ remembers the
 * vehicle entered, the vehicle manager holds the registered player, and the controller's inCar
 * tells the rest of the game. These are brought up to date before player_changed is raised,
 * because listeners such as PhoneManager read them.
 */
#include "vehicle/vehicle_switch.hpp"

#include "core/game_controller.hpp"
#include "core/shown.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/sdk/analytics_client.hpp"
#include "platform/vehicles/chase_camera.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "vehicle/char_stats.hpp"
#include "vehicle/player_stats.hpp"

namespace {

constexpr float kMaxExitSpeed = 10;  // in the package's speed unit
constexpr double kExitMessageTime = 1.0;
constexpr double kResetLockTime = 2.0;

// The controller assigned in Player wins; otherwise the one on the same object is used, and the
// result is null if there is neither.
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

void log_event(stv::Engine& engine, std::string_view name) {
  engine.service<stv::AnalyticsClient>().log_event(name);
}

}  // namespace

// The switch sits on the controller's object and is reached only through it.
GameController& VehicleSwitch::gc() const {
  return *object().get_component<GameController>();
}

// The vehicle the character stands at comes first, then the registered player vehicle. Null means
// that neither gave a PlayerStats; the error line is already written, so callers just return.
PlayerStats* VehicleSwitch::vehicle_at_character(std::string_view step) {
  if (CharStats* character = CharStats::instance().get())
    if (PlayerStats* stats = character->OutPos.get()) return stats;
  if (stv::VehicleController* active = engine().service<stv::VehicleManager>().active_player())
    if (auto* stats = active->get_component<PlayerStats>()) return stats;
  engine().log().error("GameController \"" + object().path() + "\": no vehicle at the character; " +
                       std::string(step) + " is skipped.");
  return nullptr;
}

void VehicleSwitch::EnterCar() {
  // The switch comes after the interstitial (at once without an ad facade): it acts on the vehicle the
  // player pressed for, if it is still there.
  CharStats* character = CharStats::instance().get();
  // Copied at the press, because OutPos may name another vehicle by the time the advert is over.
  stv::Ref<PlayerStats> pressed_for = character ? character->OutPos : stv::Ref<PlayerStats>();
  AdsPackageHandler::show_interstitial_then(
      [self = stv::Ref<VehicleSwitch>(this), pressed_for] {
        VehicleSwitch* sw = self.get();
        if (!sw) return;
        PlayerStats* stats = pressed_for.get();
        if (!stats) {
          sw->engine().log().plain("GameController: the vehicle to enter is gone; the player stays on foot.");
          return;
        }
        // Puts the remembered vehicle back into OutPos, which is where EnterAfterAd looks first.
        // Registering it below covers a scene without CharStats, where the lookup falls back to
        // the active player.
        if (CharStats* c = CharStats::instance().get()) c->OutPos = stats;
        if (stv::VehicleController* vehicle = controller_of(*stats))
          sw->engine().service<stv::VehicleManager>().register_player(*vehicle);
        sw->EnterAfterAd();
      },
      false);
}

// Also the last step of a vehicle called by phone, so it cannot rely on EnterCar having run;
// OutPos or the registered player must already name the vehicle.
void VehicleSwitch::EnterAfterAd() {
  PlayerStats* stats = vehicle_at_character("getting into a vehicle");
  if (!stats) return;
  stv::VehicleController* vehicle = controller_of(*stats);
  CharStats* character = CharStats::instance().get();
  // A vehicle called while driving another: the old one is left parked, as getting out leaves it.
  if (PlayerStats* old = driven_.get(); gc().inCar && old && old != stats) park(*old);

  show(gc().RccCanvas);
  show(gc().Rcc_cam);
  hide(gc().TpsCam);
  hide(gc().TpsCanvas);

  if (vehicle) {
    engine().service<stv::VehicleManager>().register_player(*vehicle);
    vehicle->set_enabled(true);
  }
  stats->set_enabled(true);
  if (vehicle) vehicle->start_engine();

  show(stats->CarSoundPrefab);
  hide(stats->FreeCarCanvas);
  hide(stats->BlueEnterZone);

  // Control comes after the controller is enabled and the engine started, the reverse of park,
  // which takes control away first.
  if (vehicle) vehicle->can_control = true;

  if (character) {
    // The vehicle borrows the character's chase camera and shake receiver. This has to precede the
    // block below, which writes the vehicle's own distance, height and pitch into that camera.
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

  switch_component(gc().Manager, true);
  DeActiveChar();
  if (stv::IndicatorSystem* indicators = gc().Shyshtem_HUd.get())
    indicators->set_player(gc().CarCam, stv::Ref<stv::SceneObject>(stats->object()));
  show_world_objects(true);
  gc().inCar = true;
  // From here on getting out uses this vehicle, even if OutPos changes during the drive.
  driven_ = stats;
  gc().player_changed.raise();
  log_event(engine(), "CarEnter_Name" + stats->CarName);
  log_event(engine(), "Car_Enter");
}

void VehicleSwitch::DeActiveChar() {
  stv::SceneObject* character = gc().CharPlayer.get();
  if (!character) return;
  // Stopped before it is switched off, so that no walking or falling speed is left over.
  stop_body(*character);
  character->set_active(false);
}

void VehicleSwitch::ExitCar() {
  if (!gc().inCar) return;  // on foot there is nothing to get out of
  stv::VehicleController* vehicle = engine().service<stv::VehicleManager>().active_player();
  // A speed of exactly 10 still lets the player out; 10.5 shows the message instead. Without a
  // registered vehicle there is no speed to check and the exit goes ahead.
  if (vehicle && vehicle->speed() > kMaxExitSpeed) {
    stv::SceneObject* message = gc().CarSpeedExit.get();
    // While the message is up, further presses neither show it again nor schedule another hiding.
    if (message && !message->active_self()) {
      message->set_active(true);
      gc().invoke(&GameController::OffMesg, kExitMessageTime);
    }
    return;
  }
  AdsPackageHandler::show_interstitial_then(stv::weak_callback(*this, &VehicleSwitch::ExitAfterAd), false);
}

void VehicleSwitch::ExitAfterAd() {
  // The vehicle entered takes precedence over the lookup, since OutPos may point at a different
  // one by now.
  PlayerStats* stats = driven_ ? driven_.get() : vehicle_at_character("getting out of the vehicle");
  if (!stats) return;

  hide(gc().RccCanvas);
  hide(gc().Rcc_cam);
  show(gc().TpsCam);
  show(gc().TpsCanvas);

  // The shake and the ground probe stop before the drift manager does.
  stats->camShake = false;
  stats->IsRayCasting = false;
  switch_component(gc().Manager, false);
  park(*stats);
  engine().service<stv::VehicleManager>().deregister_player();

  // Must run before driven_ is reset, because the character is placed at the exit point of that
  // vehicle.
  ActiveChar();
  if (stv::IndicatorSystem* indicators = gc().Shyshtem_HUd.get())
    indicators->set_player(gc().CharCam, gc().CharPlayer);
  show_world_objects(false);
  gc().inCar = false;
  driven_.reset();
  gc().player_changed.raise();
  log_event(engine(), "Car_Exit");
}

void VehicleSwitch::ActiveChar() {
  stv::SceneObject* character = gc().CharPlayer.get();
  if (!character) return;
  stop_body(*character);
  PlayerStats* stats = driven_ ? driven_.get() : vehicle_at_character("placing the character");
  // Without an exit point the character is not moved and reappears where it was switched off.
  if (stv::SceneObject* out = stats ? stats->getOutPos.get() : nullptr) {
    const stv::Transform& at = out->transform();
    // A character with a rigid body is moved through the body, otherwise through its transform;
    // either way it is placed before it becomes active, so it does not show up at the old spot
    // first.
    if (auto* body = character->get_component<stv::RigidBody>())
      body->teleport(at.position(), at.rotation(), false);
    else
      character->transform().set_position_and_rotation(at.position(), at.rotation());
  }
  character->set_active(true);
}

void VehicleSwitch::OffMesg() {
  hide(gc().CarSpeedExit);
}

void VehicleSwitch::CarPosReset() {
  if (stv::VehicleController* vehicle = engine().service<stv::VehicleManager>().active_player())
    if (auto* stats = vehicle->get_component<PlayerStats>()) stats->ResetCar();
  // Locked for 2 s, since every reset lifts the vehicle by 3 and quick presses would stack up. The
  // lock applies even when there was no vehicle to reset.
  if (stv::Button* reset = gc().RESET.get()) reset->interactable = false;
  gc().invoke(&GameController::iNTRtRUE, kResetLockTime);
}

void VehicleSwitch::iNTRtRUE() {
  if (stv::Button* reset = gc().RESET.get()) reset->interactable = true;
}

// Hiding puts away all five groups. Showing during a mission that has cleared the free-roam world
// brings back only Retry_Cam and ParkingPoint; the starter triggers, collectables and speed check
// stay hidden.
void VehicleSwitch::show_world_objects(bool shown) {
  set_shown(gc().Retry_Cam, shown);
  // Getting back in during a mission that put the free-roam objects away leaves them away.
  const bool free_roam = shown && gc().free_roam_world_shown();
  set_shown(gc().StarterTriggers, free_roam);
  set_shown(gc().Collectable, free_roam);
  set_shown(gc().SpeedCheck, free_roam);
  set_shown(gc().ParkingPoint, shown);
}
