// The touch driving buttons of the driving HUD, wired into the vehicle package's mobile input layer, and
// the NOS gauge that its dashboard keeps filled.
#include "platform/ui/event_trigger.hpp"
#include "platform/ui/image.hpp"
#include "platform/vehicles/mobile_inputs.hpp"
#include "platform/vehicles/vehicle_dashboard.hpp"
#include "scenes/gameplay_scene_parts.hpp"
#include "vehicle/drive_button.hpp"

namespace {

DriveButton& drive_button(GameplayBuild& b, const std::string& name, stv::SceneObject& parent) {
  stv::SceneObject& o = b.object(name, &parent);
  o.add_component<stv::Button>();
  return o.add_component<DriveButton>();
}

}  // namespace

void build_drive_controls(GameplayBuild& b) {
  GameController& gc = b.gc;
  stv::SceneObject& hud = gc.Hud->object();
  stv::SceneObject& touch = *gc.controls[0];  // the steering buttons are the touch layout's

  stv::SceneObject& gauge = b.object("NosFill", &hud);
  auto& fill = gauge.add_component<stv::Image>();
  gc.RccCanvas->add_component<stv::VehicleDashboard>().nos_gauge = fill;

  DriveButton& throttle = drive_button(b, "RaceBtn", hud);
  DriveButton& brake = drive_button(b, "brake", hud);
  DriveButton& left = drive_button(b, "left", touch);
  DriveButton& right = drive_button(b, "right", touch);
  DriveButton& handbrake = drive_button(b, "handbrake", hud);
  stv::SceneObject& nos_object = gc.nos->object();
  DriveButton& nos = nos_object.add_component<DriveButton>();

  nos.NosBtn = true;
  nos.RaceBtn = throttle.object();
  nos.NosButtn = nos_object;
  nos.NosFill = fill;
  gc.nos->on_click.add_persistent(nos, "ClickNosOneTime");
  throttle.RaceBtn = nos_object;  // any value: it stays held while the NOS button holds it
  throttle.NosButtn = nos_object;

  auto& lights = brake.object().add_component<stv::EventTrigger>();
  lights.pointer_down.add_persistent(brake, "ClickBrake");
  lights.pointer_up.add_persistent(brake, "ReleaseBrake");

  // The keyboard drives too, on the desktop.
  auto& inputs = b.object("MobileInputs").add_component<stv::MobileInputs>();
  inputs.throttle = throttle;
  inputs.brake = brake;
  inputs.left = left;
  inputs.right = right;
  inputs.handbrake = handbrake;
  inputs.nos = nos;
}
