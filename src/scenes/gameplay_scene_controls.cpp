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
  // The pedals and the steering buttons stay outside the HUD that missions fade out, and the steering
  // buttons outside the control sets: a wheel or a tilt is a phone's gesture, and a mouse has neither.
  // They read nothing unless held, so the wheel and the tilt steer as before.
  stv::SceneObject& pedals = b.object("Controls", gc.RccCanvas.get());

  stv::SceneObject& gauge = b.object("NosFill", &hud);
  auto& fill = gauge.add_component<stv::Image>();
  gc.RccCanvas->add_component<stv::VehicleDashboard>().nos_gauge = fill;

  DriveButton& throttle = drive_button(b, "RaceBtn", pedals);
  DriveButton& brake = drive_button(b, "brake", pedals);
  DriveButton& left = drive_button(b, "left", pedals);
  DriveButton& right = drive_button(b, "right", pedals);
  DriveButton& handbrake = drive_button(b, "handbrake", pedals);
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
