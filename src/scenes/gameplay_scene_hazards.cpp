// What the open world pushes back with: water, speed cameras, the two regions, checkpoint markers,
// crash walls and pickups; the health bar and the repair panel; the fuel gauge, the reward buttons and
// the refill panel.
#include "camera/interface_scripts.hpp"
#include "missions/area_checker.hpp"
#include "missions/check_speed.hpp"
#include "missions/checkpoint_scaler.hpp"
#include "missions/water_fail.hpp"
#include "platform/physics/collider.hpp"
#include "scenes/gameplay_scene_parts.hpp"
#include "vehicle/coll_controller.hpp"
#include "vehicle/health_manager.hpp"

namespace {

// One trigger radius for all pickup kinds, so each is a sphere 3 units across.
constexpr float kPickupRadius = 1.5f;

// A box placed and turned about the vertical axis only. The size goes to the collider and not to
// the transform's scale, so the object itself stays unscaled. With trigger true the box reports
// what enters it; with false it is solid.
stv::SceneObject& volume(GameplayBuild& b, const std::string& name, stv::SceneObject* parent, const Volume& v,
                         bool trigger) {
  stv::SceneObject& o = b.object(name, parent);
  o.transform().set_position(v.position);
  o.transform().set_euler_angles({0, v.yaw, 0});
  auto& box = o.add_component<stv::BoxCollider>();
  box.set_size(v.size);
  box.set_trigger(trigger);
  return o;
}

// Like GameplayBuild::button, but for a target other than the GameController. The method is given
// as a string, so the compiler does not notice when a method is renamed on the target and not
// here.
template <class T>
stv::Button& button_to(GameplayBuild& b, const std::string& name, stv::SceneObject& parent, T& target,
                       const char* op) {
  auto& button = b.object(name, &parent).add_component<stv::Button>();
  button.on_click.add_persistent(target, op);
  return button;
}

void build_water(GameplayBuild& b, stv::SceneObject& canvas) {
  const std::vector<WaterContent>& water = b.content.world.water;
  for (size_t i = 0; i < water.size(); ++i) {
    const std::string n = std::to_string(i);
    // Each water volume gets its own waterFail, spawn point and revive panel, tied together by the
    // index: Water1 uses spawnPoint1 and Revive_Panel1. The panel's buttons call that one
    // waterFail, so they act for the water that showed the panel.
    auto& w = volume(b, "Water" + n, nullptr, water[i].volume, true).add_component<waterFail>();
    w.spawnPoint = b.posed("spawnPoint" + n, water[i].spawnPoint);
    // The revive offer: the advert comes by itself; the panel lets the player ask again or give up.
    stv::SceneObject& panel = b.object("Revive_Panel" + n, &canvas, false);
    w.Revive_Panel = panel;
    button_to(b, "ADBtn", panel, w, "AD");
    button_to(b, "waterfailBtn", panel, w, "waterfail");
  }
}

void build_regions_and_markers(GameplayBuild& b) {
  const WorldContent& world = b.content.world;
  for (size_t i = 0; i < world.areas.size(); ++i)
    volume(b, "Area" + std::to_string(i), nullptr, world.areas[i].volume, true)
        .add_component<Area_Checker>()
        .Offroad = world.areas[i].Offroad;
  for (size_t i = 0; i < world.checkpoints.size(); ++i) {
    const CheckpointContent& c = world.checkpoints[i];
    // A marker has no collider: it is only a position and the limits its scaler works between.
    stv::SceneObject& marker = b.object("Checkpoint" + std::to_string(i));
    marker.transform().set_position(c.position);
    auto& scaler = marker.add_component<CheckpointScaler>();
    scaler.minDistance = c.minDistance;
    scaler.maxDistance = c.maxDistance;
    scaler.minScale = c.minScale;
    scaler.maxScale = c.maxScale;
    scaler.minYPosition = c.minYPosition;
    scaler.maxYPosition = c.maxYPosition;
  }
  // Walls are the only volumes here built with trigger false, since they have to stop a vehicle
  // and not just notice it.
  for (size_t i = 0; i < world.walls.size(); ++i)
    volume(b, "Wall" + std::to_string(i), b.gc.Env.get(), world.walls[i], false);
}

void build_speed_cameras(GameplayBuild& b) {
  // The camera's flash and readouts on the HUD show for a moment after each pass.
  GameController& gc = b.gc;
  // The list holds pointers to the controller's own references, and one that is empty is skipped,
  // so a missing readout does not stop the build.
  for (const stv::Ref<stv::SceneObject>* shown :
       {&gc.ScreenShotFlash, &gc.CaptureSpeedPanel, &gc.SlowSpeedBar, &gc.CoinAnimatnTxt})
    if (stv::SceneObject* o = shown->get()) o->add_component<AutoOff>();
  const std::vector<SpeedCameraContent>& cameras = b.content.world.speedCameras;
  for (size_t i = 0; i < cameras.size(); ++i) {
    auto& camera =
        volume(b, "SpeedCamera" + std::to_string(i), b.gc.SpeedCheck.get(), cameras[i].volume, true)
            .add_component<CheckSpeed>();
    camera.ReqSpeed = cameras[i].ReqSpeed;
    camera.Reward = cameras[i].Reward;
  }
}

void build_pickups(GameplayBuild& b) {
  const std::vector<PickupContent>& pickups = b.content.world.pickups;
  for (size_t i = 0; i < pickups.size(); ++i) {
    const PickupContent& p = pickups[i];
    stv::SceneObject& o = b.object("Pickup" + std::to_string(i), b.gc.Collectable.get());
    o.transform().set_position(p.position);
    auto& sphere = o.add_component<stv::SphereCollider>();
    sphere.set_radius(kPickupRadius);
    sphere.set_trigger(true);
    auto& pickup = o.add_component<Collectables>();
    // The kind becomes three flags of which at most one is true: a Coin pickup gets fuel false,
    // coin true and Nos false. A new PickupKind would leave all three false until it has a flag
    // here.
    pickup.fuel = p.kind == PickupKind::Fuel;
    pickup.coin = p.kind == PickupKind::Coin;
    pickup.Nos = p.kind == PickupKind::Nos;
  }
}

// The repair panel and the refill panel each get a notice of their own. Both are named NotEnough,
// so they are reached through the reference returned here; a search by name could not tell them
// apart.
stv::SceneObject& notice(GameplayBuild& b, stv::SceneObject& parent) {
  stv::SceneObject& o = b.text("NotEnough", parent, "Not enough coins").object();
  o.set_active(false);
  return o;
}

void build_health(GameplayBuild& b, stv::SceneObject& driving) {
  auto& health = b.object("HealthManager").add_component<HealthManager>();
  health.HealthBarFiller = b.object("HealthBarFiller", &driving).add_component<stv::Image>();
  health.failPanel = b.gc.Game_Elements.LevelFailed;
  // Created inactive, with its buttons already wired to health, so showing the panel is all that
  // is left to do during play.
  stv::SceneObject& panel = b.object("RepairPanel", &driving, false);
  health.RepairPanel = panel;
  button_to(b, "RepairOnAddBtn", panel, health, "RepairOnAdd");
  button_to(b, "RepairOnCashBtn", panel, health, "RepairOnCash");
  button_to(b, "DamageFailBtn", panel, health, "DamageFail");
  health.NotEnough = notice(b, panel);
}

// A pickup's reward button, hidden until a pickup of its kind shows it.
stv::SceneObject& reward_button(GameplayBuild& b, const char* name, stv::SceneObject& driving,
                                Coll_Controller& controller, const char* op, bool DoubleRewardButton::*kind) {
  stv::SceneObject& o = b.object(name, &driving, false);
  o.add_component<stv::Button>().on_click.add_persistent(controller, op);
  auto& countdown = o.add_component<DoubleRewardButton>();
  // kind is a pointer to member that picks which flag of the countdown is set:
  // &DoubleRewardButton::coin makes this countdown.coin = true. It has to match op, or the button
  // would count down as one kind and pay out another.
  countdown.*kind = true;
  countdown.Fill = b.object("Fill", &o).add_component<stv::Image>();
  return o;
}

void build_supplies(GameplayBuild& b, stv::SceneObject& driving) {
  // Made before the buttons because their click listeners need it as their target.
  auto& supplies = b.object("Coll_Controller").add_component<Coll_Controller>();
  // FuelAddition is also wired to the refill panel's FuelAdditionBtn below, so a change to that
  // method affects both ways of getting fuel.
  supplies.fuelBtn =
      reward_button(b, "fuelBtn", driving, supplies, "FuelAddition", &DoubleRewardButton::fuel);
  supplies.CoinBtn =
      reward_button(b, "CoinBtn", driving, supplies, "CoinAddition", &DoubleRewardButton::coin);
  supplies.NosBtn = reward_button(b, "NosBtn", driving, supplies, "NosAddition", &DoubleRewardButton::Nos);
  supplies.FuelFillImage = b.object("FuelFillImage", &driving).add_component<stv::Image>();
  // Each pair holds the address of a member of supplies, so writing through effect fills the
  // member even though the pair is a copy. The first entry spells out std::pair to give the list
  // its element type; the other two follow from it.
  for (auto [effect, name] : {std::pair{&supplies.CoinAddEffect, "CoinAddEffect"},
                              {&supplies.NosAddEffect, "NosAddEffect"},
                              {&supplies.FuelAddEffect, "FuelAddEffect"}})
    *effect = b.object(name, &driving).add_component<stv::UiParticles>();
  // Sits directly on the driving canvas and not in the refill panel, so it can be used without
  // that panel open.
  button_to(b, "FreeCashOnAdBtn", driving, supplies, "FreeCashOnAd");

  stv::SceneObject& panel = b.object("FuelReFillPanel", &driving, false);
  supplies.FuelReFillPanel = panel;
  button_to(b, "FuelAdditionBtn", panel, supplies, "FuelAddition");
  button_to(b, "FuelRefillOnCashBtn", panel, supplies, "FuelRefillOnCash");
  button_to(b, "fuelPanelOffLevelFailBtn", panel, supplies, "fuelPanelOffLevelFail");
  supplies.NotEnough = notice(b, panel);
}

}  // namespace

void build_gameplay_hazards(GameplayBuild& b) {
  // TpsCanvas, its parent and RccCanvas must exist by now, as all three are dereferenced
  // unchecked. The revive panels go on the parent, beside TpsCanvas, so that hiding the walking
  // controls does not hide them; health and supplies belong to the driving canvas.
  stv::SceneObject* canvas = b.gc.TpsCanvas->parent();
  stv::SceneObject* driving = b.gc.RccCanvas.get();
  build_water(b, *canvas);
  build_regions_and_markers(b);
  build_speed_cameras(b);
  build_pickups(b);
  build_health(b, *driving);
  build_supplies(b, *driving);
}
