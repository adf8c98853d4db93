#include "camera/camera_types.hpp"

#include "camera/my_camera.hpp"
#include "platform/engine/camera.hpp"

void register_camera_types() {
  stv::register_render_types();
  stv::registry().add<MyCamera>("MyCamera");
}
