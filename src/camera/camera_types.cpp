/*
 * Adds the camera and presentation components to the shared type registry, after the render types.
 * Each one goes in under a string that repeats its class name, case included.
 */
#include "camera/camera_types.hpp"

#include "camera/auto_dof.hpp"
#include "camera/drag_object.hpp"
#include "camera/graphs_control.hpp"
#include "camera/interface_scripts.hpp"
#include "camera/lerp_dof.hpp"
#include "camera/minimap.hpp"
#include "camera/motion_scripts.hpp"
#include "camera/my_camera.hpp"
#include "camera/readouts.hpp"
#include "camera/rotate_itself.hpp"
#include "platform/engine/camera.hpp"

// The registry is handed the string, so renaming a class leaves its registered name as it was
// until the string is edited too. A new component needs its header included above and its own line
// here.
void register_camera_types() {
  stv::register_render_types();
  stv::Registry& r = stv::registry();
  r.add<MyCamera>("MyCamera");
  r.add<AutoDOF>("AutoDOF");
  r.add<lerpDOF>("lerpDOF");
  r.add<GraphsControl>("GraphsControl");
  r.add<CameraCulling>("CameraCulling");
  r.add<Rotate>("Rotate");
  r.add<RotateItself>("RotateItself");
  r.add<Offset>("Offset");
  r.add<Movement>("Movement");
  r.add<AutoOff>("AutoOff");
  r.add<HudControl>("HudControl");
  r.add<Buttons>("Buttons");
  r.add<Nl_DragObject>("Nl_DragObject");
  r.add<Minimap>("Minimap");
  r.add<Speedometer>("Speedometer");
  r.add<ShowroomVehicleName>("ShowroomVehicleName");
  r.add<FailureMessage>("FailureMessage");
  r.add<RecentEarnings>("RecentEarnings");
  r.add<EarnedText>("EarnedText");
}
